/*
 * Works out one ground ellipse for each shadow-casting mesh, from its world-aligned bounds, its
 * height above the ground and the light's direction. Meshes that are wholly below the ground, or
 * too high for their size, give none.
 */
#include "engine/render/BlobShadows.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshGeometry.h"

namespace escort::render {

void collectBlobShadows(const std::vector<MeshInstance>& meshes, const GroundShadows& ground, glm::vec3 lightDirection,
    std::vector<BlobShadow>& out)
{
    out.clear();
    appendBlobShadows(meshes, ground, lightDirection, out);
}

void appendBlobShadows(const std::vector<MeshInstance>& meshes, const GroundShadows& ground, glm::vec3 lightDirection,
    std::vector<BlobShadow>& out)
{
    if (ground.strength <= 0.0f) return;
    const glm::vec3 light = glm::normalize(lightDirection);
    // A light from below or flat along the ground would throw shadows to infinity.
    const float fall = std::min(light.y, -0.2f);
    for (const MeshInstance& mesh : meshes) {
        if (!mesh.castsShadow) continue;
        const glm::vec3 local = meshHalfExtents(mesh.kind);
        const glm::vec3 centre(mesh.model[3]);
        glm::vec3 half(0.0f);  // the world-aligned box around the shape
        // Summing the absolute axes, each times its half extent, bounds the shape under any
        // rotation and scale.
        for (int axis = 0; axis < 3; ++axis) half += glm::abs(glm::vec3(mesh.model[axis])) * local[axis];
        const float lift = centre.y - half.y - ground.height;
        if (centre.y + half.y < ground.height) continue;  // under the ground
        const float footprint = std::max(half.x, half.z);
        // Wide things keep their shadow longer: with a footprint of 1 and a lift of 1.5 the fade
        // is 1 - 1.5 / 3 = 0.5, and it reaches zero at a lift of 3.
        const float fade = 1.0f - std::max(lift, 0.0f) / (2.5f * footprint + 0.5f);
        // This also keeps the division by footprint below from meeting zero.
        if (fade <= 0.0f || footprint <= 0.0f) continue;
        const float drop = centre.y - ground.height;
        const glm::vec2 slide = glm::vec2(light.x, light.z) / -fall * drop * 0.35f;
        const float grow = 1.35f + 0.15f * std::max(lift, 0.0f) / footprint;
        out.push_back({glm::vec2(centre.x, centre.z) + slide, glm::vec2(half.x, half.z) * grow + glm::vec2(0.04f),
            std::clamp(fade, 0.0f, 1.0f) * ground.strength * std::min(mesh.colour.w * 1.5f, 1.0f)});
    }
}

}  // namespace escort::render
