// The built-in shapes are the sizes the draw list promises, closed the right way out, and round
// where they should be round.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/MeshGeometry.h"

namespace escort::render {
namespace {

struct ShapeCase {
    const char* name;
    MeshKind kind;
    glm::vec3 min;
    glm::vec3 max;
};

class MeshShape : public ::testing::TestWithParam<ShapeCase> { };
class RoundShape : public ::testing::TestWithParam<MeshKind> { };

TEST_P(MeshShape, HasTheUnitSizeItPromises)
{
    const ShapeCase& c = GetParam();
    const MeshGeometry mesh = buildMesh(c.kind);
    glm::vec3 low(1e9f);
    glm::vec3 high(-1e9f);
    for (const MeshVertex& v : mesh.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(low[axis], c.min[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(high[axis], c.max[axis], 1e-4f) << "axis " << axis;
    }
    EXPECT_EQ(glm::max(-c.min, c.max), meshHalfExtents(c.kind));
}

TEST_P(MeshShape, TrianglesFaceOutAndNormalsAreUnitLength)
{
    const MeshGeometry mesh = buildMesh(GetParam().kind);
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (const MeshVertex& v : mesh.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        ASSERT_LT(std::max({mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]}), mesh.vertices.size());
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << i / 3;
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3;
    }
}

TEST_P(RoundShape, LooksRound)
{
    const MeshGeometry mesh = buildMesh(GetParam());
    // Every edge's midpoint stays within 1% of the true radius: no visible facets on a phone.
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        for (int e = 0; e < 3; ++e) {
            const glm::vec3 p = mesh.vertices[mesh.indices[i + e]].position;
            const glm::vec3 q = mesh.vertices[mesh.indices[i + (e + 1) % 3]].position;
            const glm::vec3 mid = 0.5f * (p + q);
            const float rp = glm::length(glm::vec2(p.x, p.z));
            const float rq = glm::length(glm::vec2(q.x, q.z));
            if (std::abs(rp - 0.5f) > 1e-4f || std::abs(rq - 0.5f) > 1e-4f) continue;  // not on the rim
            EXPECT_GT(glm::length(glm::vec2(mid.x, mid.z)), 0.495f);
        }
    }
    // Smooth shading: on the round side the normal points straight away from the axis.
    for (const MeshVertex& v : mesh.vertices) {
        const float radial = glm::length(glm::vec2(v.position.x, v.position.z));
        if (std::abs(radial - 0.5f) > 1e-4f || std::abs(v.normal.y) > 1e-4f) continue;
        EXPECT_NEAR(
            glm::dot(glm::vec2(v.normal.x, v.normal.z), glm::vec2(v.position.x, v.position.z) / radial), 1.0f, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MeshShape,
    ::testing::Values(ShapeCase{"Box", MeshKind::Box, glm::vec3(-0.5f), glm::vec3(0.5f)},
        ShapeCase{"Sphere", MeshKind::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f)},
        ShapeCase{"Capsule", MeshKind::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        ShapeCase{"Cylinder", MeshKind::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        ShapeCase{"Plane", MeshKind::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
        ShapeCase{"Quad", MeshKind::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Shapes, RoundShape, ::testing::Values(MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder),
    [](const auto& info) {
        if (info.param == MeshKind::Sphere) return std::string("Sphere");
        if (info.param == MeshKind::Capsule) return std::string("Capsule");
        if (info.param == MeshKind::Cylinder) return std::string("Cylinder");
        return std::to_string(info.index);
    });

TEST(MeshShapes, FlatShapesFaceTheWayTheDrawListSays)
{
    for (const MeshVertex& v : buildMesh(MeshKind::Plane).vertices) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
    for (const MeshVertex& v : buildMesh(MeshKind::Quad).vertices) EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
}

TEST(MeshShapes, CylinderCapsAreFlat)
{
    for (const MeshVertex& v : buildMesh(MeshKind::Cylinder).vertices) {
        if (std::abs(std::abs(v.position.y) - 1.0f) > 1e-5f) continue;
        // At the rim both a side normal and a cap normal exist; inside the rim only cap normals.
        if (glm::length(glm::vec2(v.position.x, v.position.z)) < 0.499f) {
            EXPECT_EQ(v.normal, glm::vec3(0, v.position.y > 0 ? 1.0f : -1.0f, 0));
        }
    }
}

}  // namespace
}  // namespace escort::render
