#pragma once
// Groups mesh instances by kind so each kind draws in one instanced call per pass, however
// many copies of a shape the scene holds. Blended instances come back to front.

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/DrawList.h"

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
    std::size_t first;  // index into the frame's instance buffer
    std::size_t count;
};

InstanceGpu toGpu(const MeshInstance& instance);

class InstanceBatcher {
public:
    // Appends the instances to `out` (opaque ones by kind, then blended ones far to near) and
    // records the runs. `eye` and `forward` measure "far": along the view for a perspective
    // camera, along +z for canvas models.
    void build(
        const std::vector<MeshInstance>& meshes, glm::vec3 eye, glm::vec3 forward, std::vector<InstanceGpu>& out);

    const std::vector<InstanceRun>& opaqueRuns() const { return opaque_; }
    const std::vector<InstanceRun>& transparentRuns() const { return transparent_; }

private:
    struct Blended {
        float depth;
        std::size_t index;
    };

    std::vector<InstanceRun> opaque_;
    std::vector<InstanceRun> transparent_;
    std::array<std::vector<std::size_t>, meshKindCount> opaqueByKind_;
    std::array<std::vector<Blended>, meshKindCount> blendedByKind_;
    std::vector<std::size_t> blendedKinds_;
};

}  // namespace escort::render
