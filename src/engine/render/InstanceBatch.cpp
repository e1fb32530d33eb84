#include "engine/render/InstanceBatch.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

namespace escort::render {

namespace {

// The turn of a unit sphere that brings its +y pole to face the eye, in the sphere's own space.
// Whatever its scale, a point of the sphere faces the eye exactly when its point on the unit
// sphere faces the eye brought into that space, so all that shows lies in the turned half.
glm::mat3 towardsEye(const glm::vec3& centre, const glm::mat3& inverseLinear, const DetailLens& lens)
{
    const glm::vec3 towards = lens.perspective ? lens.eye - centre : -lens.forward;
    const glm::vec3 local = inverseLinear * towards;
    if (glm::dot(local, local) < 1e-24f) return glm::mat3(1.0f);  // the eye at its centre sees none of it
    return glm::mat3_cast(glm::rotation(glm::vec3(0.0f, 1.0f, 0.0f), glm::normalize(local)));
}

}  // namespace

InstanceGpu toGpu(const MeshInstance& instance, const DetailLens& lens)
{
    const glm::mat3 linear(instance.model);
    const float determinant = glm::determinant(linear);
    // A shape scaled flat in one axis has no inverse; its own matrix still points normals out.
    const bool invertible = std::abs(determinant) > 1e-12f;
    const glm::mat3 inverse = invertible ? glm::inverse(linear) : glm::transpose(linear);
    glm::mat4 model = instance.model;
    glm::mat3 normalMatrix = invertible ? glm::transpose(inverse) : linear;
    if (instance.kind == MeshKind::Sphere) {
        const glm::mat3 turn = towardsEye(glm::vec3(model[3]), inverse, lens);
        model = model * glm::mat4(turn);
        normalMatrix = normalMatrix * turn;
    }
    return {model, normalMatrix, instance.colour, instance.glow};
}

void InstanceBatcher::build(const std::vector<MeshInstance>& meshes, const DetailLens& lens, const ViewVolume* volume,
    std::vector<InstanceGpu>& out)
{
    opaque_.clear();
    transparent_.clear();
    for (auto& list : opaqueByShape_) list.clear();
    for (auto& list : blendedByKind_) list.clear();
    blendedDetail_.fill(meshDetailLevels - 1);

    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const MeshInstance& mesh = meshes[i];
        if (mesh.colour.w <= 0.0f) continue;
        if (volume != nullptr && !volume->sees(mesh.kind, mesh.model)) continue;
        const auto kind = static_cast<std::size_t>(mesh.kind);
        const int detail = detailFor(mesh.kind, mesh.model, lens);
        const float depth = glm::dot(glm::vec3(mesh.model[3]) - lens.eye, lens.forward);
        if (mesh.colour.w >= 1.0f) {
            opaqueByShape_[kind * meshDetailLevels + std::size_t(detail)].push_back({depth, i});
        } else {
            blendedByKind_[kind].push_back({depth, i});
            blendedDetail_[kind] = std::min(blendedDetail_[kind], detail);
        }
    }

    // Solid shapes near to far, and the shape whose nearest is nearest first: what lies behind
    // is then hidden before it is shaded, the most of a software frame.
    opaqueShapes_.clear();
    for (std::size_t shape = 0; shape < shapeCount; ++shape) {
        auto& list = opaqueByShape_[shape];
        if (list.empty()) continue;
        std::sort(list.begin(), list.end(), [](const Placed& a, const Placed& b) { return a.depth < b.depth; });
        opaqueShapes_.push_back(shape);
    }
    std::stable_sort(opaqueShapes_.begin(), opaqueShapes_.end(), [&](std::size_t a, std::size_t b) {
        return opaqueByShape_[a].front().depth < opaqueByShape_[b].front().depth;
    });
    for (const std::size_t shape : opaqueShapes_) {
        const auto& list = opaqueByShape_[shape];
        opaque_.push_back(
            {static_cast<MeshKind>(shape / meshDetailLevels), int(shape % meshDetailLevels), out.size(), list.size()});
        for (const Placed& placed : list) out.push_back(toGpu(meshes[placed.index], lens));
    }

    // Within a kind, far to near. Kinds themselves cannot interleave in one call each, so the kind
    // whose farthest instance is farther goes first.
    blendedKinds_.clear();
    for (std::size_t kind = 0; kind < meshKindCount; ++kind) {
        auto& list = blendedByKind_[kind];
        if (list.empty()) continue;
        std::sort(list.begin(), list.end(), [](const Placed& a, const Placed& b) { return a.depth > b.depth; });
        blendedKinds_.push_back(kind);
    }
    std::sort(blendedKinds_.begin(), blendedKinds_.end(), [&](std::size_t a, std::size_t b) {
        return blendedByKind_[a].front().depth > blendedByKind_[b].front().depth;
    });
    for (const std::size_t kind : blendedKinds_) {
        const auto& list = blendedByKind_[kind];
        transparent_.push_back({static_cast<MeshKind>(kind), blendedDetail_[kind], out.size(), list.size()});
        for (const Placed& blended : list) out.push_back(toGpu(meshes[blended.index], lens));
    }
}

}  // namespace escort::render
