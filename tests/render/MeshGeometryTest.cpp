// The built-in shapes are the sizes the draw list promises at every level of detail, closed the
// right way out, and round where they should be round: the finest at any size, each coarser one
// up to the largest size it is drawn at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/MeshDetail.h"
#include "engine/render/MeshGeometry.h"

namespace escort::render {
namespace {

struct ShapeCase {
    const char* name;
    MeshKind kind;
    glm::vec3 min;
    glm::vec3 max;
};

const ShapeCase kShapes[] = {{"Box", MeshKind::Box, glm::vec3(-0.5f), glm::vec3(0.5f)},
    {"Sphere", MeshKind::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f)},
    {"Capsule", MeshKind::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {"Cylinder", MeshKind::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {"Plane", MeshKind::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
    {"Quad", MeshKind::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}};

struct LevelCase {
    ShapeCase shape;
    int detail;
};

// Every shape at each of its own levels.
std::vector<LevelCase> everyLevel(bool roundOnly)
{
    std::vector<LevelCase> cases;
    for (const ShapeCase& shape : kShapes) {
        if (roundOnly && detailLevelsOf(shape.kind) == 1) continue;
        for (int detail = 0; detail < detailLevelsOf(shape.kind); ++detail) cases.push_back({shape, detail});
    }
    return cases;
}

std::string levelName(const ::testing::TestParamInfo<LevelCase>& info)
{
    return std::string(info.param.shape.name) + "_" + std::to_string(info.param.detail);
}

class MeshShape : public ::testing::TestWithParam<LevelCase> { };
class RoundShape : public ::testing::TestWithParam<LevelCase> { };

TEST_P(MeshShape, HasTheUnitSizeItPromises)
{
    const ShapeCase& c = GetParam().shape;
    const MeshGeometry mesh = buildMesh(c.kind, GetParam().detail);
    glm::vec3 low(1e9f);
    glm::vec3 high(-1e9f);
    for (const MeshVertex& v : mesh.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    // Never past its box, and short of it across only by the step of its own rings: a ring of
    // 14 points has none exactly on the x axis.
    const bool round = detailLevelsOf(c.kind) > 1;
    const float step = round ? 0.5f * (1.0f - std::cos(3.14159265f / float(segmentsAround[GetParam().detail]))) : 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(low[axis], c.min[axis] - 1e-4f) << "axis " << axis;
        EXPECT_LE(high[axis], c.max[axis] + 1e-4f) << "axis " << axis;
        EXPECT_LE(low[axis], c.min[axis] + step + 1e-4f) << "axis " << axis;
        EXPECT_GE(high[axis], c.max[axis] - step - 1e-4f) << "axis " << axis;
    }
    EXPECT_EQ(glm::max(-c.min, c.max), meshHalfExtents(c.kind));
}

// The whole shape, and what the GPU draws of it (a sphere's half).
TEST_P(MeshShape, TrianglesFaceOutAndNormalsAreUnitLength)
{
    for (const bool drawn : {false, true}) {
        SCOPED_TRACE(drawn ? "as drawn" : "whole");
        const MeshKind kind = GetParam().shape.kind;
        const MeshGeometry mesh = drawn ? buildDrawnMesh(kind, GetParam().detail) : buildMesh(kind, GetParam().detail);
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
}

// How far inside the true surface the middle of the edge from p to q falls, as a fraction of
// the shape's radius; none for an edge not on a curved part.
std::optional<float> sagOf(MeshKind kind, glm::vec3 p, glm::vec3 q)
{
    const auto onSphere = [](glm::vec3 v, glm::vec3 centre) {
        return std::abs(glm::length(v - centre) - 0.5f) < 1e-4f;
    };
    const auto onSide = [](glm::vec3 v) { return std::abs(glm::length(glm::vec2(v.x, v.z)) - 0.5f) < 1e-4f; };
    const glm::vec3 mid = 0.5f * (p + q);
    if (kind == MeshKind::Cylinder) {
        if (!onSide(p) || !onSide(q)) return std::nullopt;
        return (0.5f - glm::length(glm::vec2(mid.x, mid.z))) / 0.5f;
    }
    // A capsule's caps are spheres about their own centres, each on its own side of the middle.
    for (const float y : kind == MeshKind::Sphere ? std::vector{0.0f} : std::vector{0.5f, -0.5f}) {
        const glm::vec3 centre(0.0f, y, 0.0f);
        if (onSphere(p, centre) && onSphere(q, centre) && p.y * y >= 0.0f && q.y * y >= 0.0f)
            return (0.5f - glm::length(mid - centre)) / 0.5f;
    }
    return std::nullopt;
}

// At the largest size a level is drawn at, the steps around its rings stay within half a pixel
// of the true outline, and no edge at all, one across a face included, strays a pixel. The
// finest, drawn at any size, keeps its rings within 1% of its radius.
TEST_P(RoundShape, LooksRoundAtEverySizeItIsDrawnAt)
{
    const auto [shape, detail] = GetParam();
    const MeshGeometry mesh = buildMesh(shape.kind, detail);
    const float radius = detail == 0 ? 0.0f : largestRadiusAt(detail);
    int ringEdges = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        for (int e = 0; e < 3; ++e) {
            const glm::vec3 p = mesh.vertices[mesh.indices[i + e]].position;
            const glm::vec3 q = mesh.vertices[mesh.indices[i + (e + 1) % 3]].position;
            const std::optional<float> sag = sagOf(shape.kind, p, q);
            if (!sag) continue;
            const bool aroundARing = std::abs(p.y - q.y) < 1e-5f;
            ringEdges += aroundARing ? 1 : 0;
            if (detail == 0)
                EXPECT_TRUE(!aroundARing || *sag < 0.01f) << "edge of triangle " << i / 3;
            else
                EXPECT_LE(*sag * radius, aroundARing ? 0.5f + 1e-3f : 1.0f) << "edge of triangle " << i / 3;
        }
    }
    EXPECT_GT(ringEdges, 0);
    // Smooth shading: on the round side the normal points straight away from the axis.
    for (const MeshVertex& v : mesh.vertices) {
        const float radial = glm::length(glm::vec2(v.position.x, v.position.z));
        if (std::abs(radial - 0.5f) > 1e-4f || std::abs(v.normal.y) > 1e-4f) continue;
        EXPECT_NEAR(
            glm::dot(glm::vec2(v.normal.x, v.normal.z), glm::vec2(v.position.x, v.position.z) / radial), 1.0f, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MeshShape, ::testing::ValuesIn(everyLevel(false)), levelName);
INSTANTIATE_TEST_SUITE_P(Shapes, RoundShape, ::testing::ValuesIn(everyLevel(true)), levelName);

// A sphere is drawn as its half around +y, the pole the batcher turns to face the eye: every
// point on the sphere, down to the equator, and half the triangles.
TEST(MeshShapes, ASphereIsDrawnAsItsUpperHalf)
{
    for (int detail = 0; detail < meshDetailLevels; ++detail) {
        const MeshGeometry half = buildDrawnMesh(MeshKind::Sphere, detail);
        float lowest = 1.0f;
        for (const MeshVertex& v : half.vertices) {
            lowest = std::min(lowest, v.position.y);
            EXPECT_NEAR(glm::length(v.position), 0.5f, 1e-4f);
        }
        EXPECT_NEAR(lowest, 0.0f, 1e-5f) << "level " << detail;
        EXPECT_EQ(2 * half.triangleCount(), buildMesh(MeshKind::Sphere, detail).triangleCount()) << "level " << detail;
    }
}

TEST(MeshShapes, EachCoarserLevelTakesFewerTriangles)
{
    for (const MeshKind kind : {MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder}) {
        for (int detail = 1; detail < meshDetailLevels; ++detail)
            EXPECT_LT(buildMesh(kind, detail).triangleCount(), buildMesh(kind, detail - 1).triangleCount())
                << "kind " << int(kind) << ", level " << detail;
    }
}

TEST(MeshShapes, ALevelPastTheLastIsTheCoarsestAndFlatShapesHaveOne)
{
    EXPECT_EQ(buildMesh(MeshKind::Capsule, 99).triangleCount(),
        buildMesh(MeshKind::Capsule, meshDetailLevels - 1).triangleCount());
    EXPECT_EQ(buildMesh(MeshKind::Box, 3).triangleCount(), buildMesh(MeshKind::Box).triangleCount());
    EXPECT_EQ(detailLevelsOf(MeshKind::Quad), 1);
}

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
