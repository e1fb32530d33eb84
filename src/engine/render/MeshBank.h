#pragma once
// The six unit meshes on the GPU at each of their levels of detail, each ready to draw any
// number of instances in one call.

#include <array>

#include "engine/render/DrawList.h"
#include "engine/render/GlObject.h"
#include "engine/render/MeshGeometry.h"

namespace escort::render {

class MeshBank {
public:
    MeshBank();

    // Draws `count` instances of `kind` at that level of detail, read from `instances`
    // (InstanceGpu records) starting at record `first`. Returns the triangles drawn.
    std::int64_t draw(MeshKind kind, int detail, GLuint instances, std::size_t first, std::size_t count) const;

private:
    struct GpuMesh {
        GlVertexArray vertexArray;
        GlBuffer vertices;
        GlBuffer indices;
        GLsizei indexCount = 0;
    };
    const GpuMesh& mesh(MeshKind kind, int detail) const;

    std::array<std::array<GpuMesh, meshDetailLevels>, meshKindCount> meshes_;
};

}  // namespace escort::render
