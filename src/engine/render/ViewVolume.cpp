/*
 * Turns a view-projection matrix into six planes once, then tests each shape's world-aligned box
 * against them.
 */
#include "engine/render/ViewVolume.h"

#include "engine/render/MeshGeometry.h"

namespace escort::render {

ViewVolume::ViewVolume(const glm::mat4& viewProjection)
{
    // glm indexes columns, so the transpose makes rows reachable: x >= -w becomes dot(rows[3] +
    // rows[0], p) >= 0.
    const glm::mat4 rows = glm::transpose(viewProjection);
    for (int axis = 0; axis < 3; ++axis) {
        sides_[std::size_t(2 * axis)] = rows[3] + rows[axis];
        sides_[std::size_t(2 * axis + 1)] = rows[3] - rows[axis];
    }
}

bool ViewVolume::sees(MeshKind kind, const glm::mat4& model) const
{
    const glm::vec3 extents = meshHalfExtents(kind);
    const glm::vec3 centre(model[3]);
    glm::vec3 half(0.0f);
    for (int axis = 0; axis < 3; ++axis) half += glm::abs(glm::vec3(model[axis])) * extents[axis];
    for (const glm::vec4& side : sides_) {
        // The normals need no normalizing, as only the sign of the sum counts.
        const glm::vec3 normal(side);
        // The box's corner farthest along the side's inward normal.
        if (glm::dot(normal, centre) + glm::dot(glm::abs(normal), half) + side.w < 0.0f) return false;
    }
    return true;
}

}  // namespace escort::render
