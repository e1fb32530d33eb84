#pragma once
// Groups mesh instances by shape, a kind at a level of detail, so each shape draws in one
// instanced call per pass however many copies the scene holds. Each instance takes the level its
// size on the screen asks for (MeshDetail.h); those out of sight are left out. Solid instances
// come front to back, so the depth test hides what is behind before it is shaded; blended ones
// back to front.

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/MeshDetail.h"
#include "engine/render/MeshGeometry.h"
#include "engine/render/ViewVolume.h"

namespace escort::render {

// What the GPU reads per instance.
struct InstanceGpu {
    glm::mat4 model;
    glm::mat3 normalMatrix;  // inverse transpose, so squashed shapes keep true normals
    glm::vec4 colour;
    float glow;
};
static_assert(sizeof(InstanceGpu) == 30 * sizeof(float), "instance data must stay tightly packed");

struct InstanceRun {
    MeshKind kind;
    int detail;  // level of detail, 0 the finest
    std::size_t first;  // index into the frame's instance buffer
    std::size_t count;
};

// A sphere comes back turned about its centre so that its drawn half (MeshGeometry.h) faces
// the lens's eye.
InstanceGpu toGpu(const MeshInstance& instance, const DetailLens& lens);

class InstanceBatcher {
public:
    // Appends the instances to `out` (opaque ones by shape near to far, then blended ones far to
    // near) and records the runs. The lens sizes them and measures "far": along the view for the
    // world camera, along +z for canvas models. With a view volume, what lies outside it is left out.
    void build(const std::vector<MeshInstance>& meshes, const DetailLens& lens, const ViewVolume* volume,
        std::vector<InstanceGpu>& out);

    const std::vector<InstanceRun>& opaqueRuns() const { return opaque_; }
    const std::vector<InstanceRun>& transparentRuns() const { return transparent_; }

private:
    struct Placed {
        float depth;  // along the view, from the eye
        std::size_t index;
    };

    static constexpr std::size_t shapeCount = meshKindCount * meshDetailLevels;

    std::vector<InstanceRun> opaque_;
    std::vector<InstanceRun> transparent_;
    std::array<std::vector<Placed>, shapeCount> opaqueByShape_;  // kind * meshDetailLevels + detail
    std::vector<std::size_t> opaqueShapes_;
    std::array<std::vector<Placed>, meshKindCount> blendedByKind_;
    // Blended shapes of a kind all take the finest level any of them needs: one call draws
    // them in their order, far to near.
    std::array<int, meshKindCount> blendedDetail_{};
    std::vector<std::size_t> blendedKinds_;
};

}  // namespace escort::render
