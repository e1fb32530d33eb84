#pragma once
// The six unit shapes, built in code. Round shapes get smooth normals and come in levels of
// detail: the finest reads as round however close it is seen, the coarser ones as round as the
// finest at the sizes they are drawn (MeshDetail.h chooses); the box keeps flat faces.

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

// How many levels of detail a shape has: 1 for the flat ones, meshDetailLevels for the round.
inline constexpr int meshDetailLevels = 6;
int detailLevelsOf(MeshKind kind);
// Segments around the round shapes at each level, finest first.
inline constexpr int segmentsAround[meshDetailLevels] = {28, 20, 14, 10, 7, 5};

// Level 0 is the finest; a level past the shape's last gives its coarsest.
MeshGeometry buildMesh(MeshKind kind, int detail = 0);
// What the GPU draws for a kind: the shape itself, but of a sphere only the half around +y. The
// batcher turns each sphere so that half faces the eye, and from outside a sphere nothing more
// of it is ever seen: half the triangles, the same picture.
MeshGeometry buildDrawnMesh(MeshKind kind, int detail = 0);

// Half the size of the shape's bounding box, in its own units (box 0.5, capsule 0.5 x 1 x 0.5).
glm::vec3 meshHalfExtents(MeshKind kind);

}  // namespace escort::render
