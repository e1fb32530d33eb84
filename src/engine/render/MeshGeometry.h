#pragma once
// The six unit shapes, built in code. Round shapes get smooth normals and enough segments to
// read as round at phone size; the box keeps flat faces.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/DrawList.h"

namespace escort::render {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// Triangles wind so that cross(b - a, c - a) points out of the shape.
struct MeshGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;

    std::size_t triangleCount() const { return indices.size() / 3; }
};

MeshGeometry buildMesh(MeshKind kind);

// Half the size of the shape's bounding box, in its own units (box 0.5, capsule 0.5 x 1 x 0.5).
glm::vec3 meshHalfExtents(MeshKind kind);

}  // namespace escort::render
