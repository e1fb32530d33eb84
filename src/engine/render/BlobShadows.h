#pragma once
// Soft round shadows on the ground under the things that cast them: cheap, always soft, and
// they read well on a phone. Each blob sits under its caster's footprint, nudged the way the
// light falls, and fades as the caster rises off the ground.

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/DrawList.h"

namespace escort::render {

struct BlobShadow {
    glm::vec2 centre;  // x, z on the ground
    glm::vec2 radius;  // along x and z
    float strength;  // 0..1, times the draw list's shadow strength
};
static_assert(sizeof(BlobShadow) == 5 * sizeof(float), "shadow data must stay tightly packed");

void collectBlobShadows(const std::vector<MeshInstance>& meshes, const GroundShadows& ground, glm::vec3 lightDirection,
    std::vector<BlobShadow>& out);
// The same, adding to what `out` holds already.
void appendBlobShadows(const std::vector<MeshInstance>& meshes, const GroundShadows& ground, glm::vec3 lightDirection,
    std::vector<BlobShadow>& out);

}  // namespace escort::render
