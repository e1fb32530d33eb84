#include "engine/render/InstanceBatch.h"

#include <algorithm>
#include <cmath>

namespace escort::render {

InstanceGpu toGpu(const MeshInstance& instance)
{
    const glm::mat3 linear(instance.model);
    const float determinant = glm::determinant(linear);
    // A shape scaled flat in one axis has no inverse; its own matrix still points normals out.
    const glm::mat3 normalMatrix = std::abs(determinant) > 1e-12f ? glm::transpose(glm::inverse(linear)) : linear;
    return {instance.model, normalMatrix, instance.colour, instance.glow};
}

void InstanceBatcher::build(
    const std::vector<MeshInstance>& meshes, glm::vec3 eye, glm::vec3 forward, std::vector<InstanceGpu>& out)
{
    opaque_.clear();
    transparent_.clear();
    for (auto& list : opaqueByKind_) list.clear();
    for (auto& list : blendedByKind_) list.clear();

    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const MeshInstance& mesh = meshes[i];
        if (mesh.colour.w <= 0.0f) continue;
        const auto kind = static_cast<std::size_t>(mesh.kind);
        if (mesh.colour.w >= 1.0f) {
            opaqueByKind_[kind].push_back(i);
        } else {
            const float depth = glm::dot(glm::vec3(mesh.model[3]) - eye, forward);
            blendedByKind_[kind].push_back({depth, i});
        }
    }

    for (std::size_t kind = 0; kind < meshKindCount; ++kind) {
        if (opaqueByKind_[kind].empty()) continue;
        opaque_.push_back({static_cast<MeshKind>(kind), out.size(), opaqueByKind_[kind].size()});
        for (const std::size_t i : opaqueByKind_[kind]) out.push_back(toGpu(meshes[i]));
    }

    // Within a kind, far to near. Kinds themselves cannot interleave in one call each, so the kind
    // whose farthest instance is farther goes first.
    blendedKinds_.clear();
    for (std::size_t kind = 0; kind < meshKindCount; ++kind) {
        auto& list = blendedByKind_[kind];
        if (list.empty()) continue;
        std::sort(list.begin(), list.end(), [](const Blended& a, const Blended& b) { return a.depth > b.depth; });
        blendedKinds_.push_back(kind);
    }
    std::sort(blendedKinds_.begin(), blendedKinds_.end(), [&](std::size_t a, std::size_t b) {
        return blendedByKind_[a].front().depth > blendedByKind_[b].front().depth;
    });
    for (const std::size_t kind : blendedKinds_) {
        const auto& list = blendedByKind_[kind];
        transparent_.push_back({static_cast<MeshKind>(kind), out.size(), list.size()});
        for (const Blended& blended : list) out.push_back(toGpu(meshes[blended.index]));
    }
}

}  // namespace escort::render
