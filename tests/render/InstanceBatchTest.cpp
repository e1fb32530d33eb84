// How a frame's meshes are grouped for the GPU: by kind and level of detail, without what the
// camera cannot see, solid ones near to far, blended ones far to near, and spheres turned to
// show the eye their drawn half.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/render/CameraMath.h"
#include "engine/render/InstanceBatch.h"

namespace escort::render {
namespace {

glm::mat4 at(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f))
{
    return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

struct Batched {
    std::vector<InstanceGpu> gpu;
    std::vector<InstanceRun> opaque;
    std::vector<InstanceRun> transparent;
};

// Through a default camera (at the origin, looking along +z) on a 1080x1920 screen.
Batched batch(const std::vector<MeshInstance>& meshes, bool cull = true)
{
    const Camera camera;
    const ViewVolume volume(projectionMatrix(camera, 9.0f / 16.0f) * viewMatrix(camera));
    InstanceBatcher batcher;
    Batched out;
    batcher.build(meshes, cameraLens(camera, 1920), cull ? &volume : nullptr, out.gpu);
    out.opaque = batcher.opaqueRuns();
    out.transparent = batcher.transparentRuns();
    return out;
}

TEST(InstanceBatch, ShapesOfAKindGoByTheirLevelNearOnesFiner)
{
    std::vector<MeshInstance> meshes;
    for (int i = 0; i < 6; ++i) {
        const float z = i % 2 == 0 ? 3.0f : 120.0f;
        meshes.push_back({MeshKind::Sphere, at({0.1f * float(i), 0, z}), {1, 0, 0, 1}});
    }
    meshes.push_back({MeshKind::Box, at({0, 0, 3}), {1, 1, 1, 1}});
    const Batched b = batch(meshes);
    ASSERT_EQ(b.opaque.size(), 3u);
    EXPECT_EQ(b.opaque[0].kind, MeshKind::Box);
    EXPECT_EQ(b.opaque[1].kind, MeshKind::Sphere);
    EXPECT_EQ(b.opaque[2].kind, MeshKind::Sphere);
    EXPECT_EQ(b.opaque[1].count, 3u);
    EXPECT_EQ(b.opaque[2].count, 3u);
    EXPECT_LT(b.opaque[1].detail, b.opaque[2].detail) << "the near three are the finer run";
    EXPECT_EQ(b.gpu.size(), 7u);
}

// Solid shapes near to far, so the depth test hides what lies behind before it is shaded: within
// a run, and the run whose nearest shape is nearer first, whatever order the scene lists them in.
TEST(InstanceBatch, SolidShapesComeNearToFarAndTheRunWithTheNearestFirst)
{
    const std::vector<MeshInstance> meshes{
        {MeshKind::Box, at({0, 0, 9}), {1, 1, 1, 1}},
        {MeshKind::Capsule, at({0, 0, 3.2f}), {1, 1, 1, 1}},
        {MeshKind::Box, at({0, 0, 4}), {1, 1, 1, 1}},
        {MeshKind::Box, at({0.5f, 0, 6}), {1, 1, 1, 1}},
        {MeshKind::Capsule, at({0, 0, 3}), {1, 1, 1, 1}},
        {MeshKind::Box, at({0, 0, 5.5f}), {1, 1, 1, 1}},
    };
    const Batched b = batch(meshes, false);
    ASSERT_EQ(b.opaque.size(), 2u) << "both capsules at the finest level, every box at its one";
    EXPECT_EQ(b.opaque[0].kind, MeshKind::Capsule) << "the nearest of all, at 3, though boxes are listed first";
    EXPECT_EQ(b.opaque[1].kind, MeshKind::Box);
    std::vector<float> depths;
    for (const InstanceGpu& instance : b.gpu) depths.push_back(instance.model[3].z);
    EXPECT_EQ(depths, (std::vector<float>{3, 3.2f, 4, 5.5f, 6, 9}));
}

TEST(InstanceBatch, WhatTheCameraCannotSeeIsLeftOutAndWhatIsSeeThroughOrGoneNeverDraws)
{
    const std::vector<MeshInstance> meshes{
        {MeshKind::Capsule, at({0, 0, 10}), {1, 1, 1, 1}},
        {MeshKind::Capsule, at({0, 0, -10}), {1, 1, 1, 1}},  // behind the camera
        {MeshKind::Capsule, at({40, 0, 10}), {1, 1, 1, 0.5f}},  // far to the right
        {MeshKind::Capsule, at({0, 0, 12}), {1, 1, 1, 0.0f}},  // wholly see-through
    };
    const Batched culled = batch(meshes);
    ASSERT_EQ(culled.opaque.size(), 1u);
    EXPECT_EQ(culled.opaque[0].count, 1u);
    EXPECT_TRUE(culled.transparent.empty());
    EXPECT_EQ(culled.gpu.size(), 1u);

    const Batched everything = batch(meshes, false);
    EXPECT_EQ(everything.gpu.size(), 3u) << "without a view volume only the invisible one goes";
}

// Blended shapes of a kind share one call, so they keep their order far to near; they take the
// finest level any of them needs.
TEST(InstanceBatch, BlendedShapesOfAKindDrawInOneRunFarToNearAtTheFinestLevelNeeded)
{
    const std::vector<MeshInstance> meshes{
        {MeshKind::Sphere, at({0, 0, 150}), {0, 1, 0, 0.5f}},
        {MeshKind::Sphere, at({0, 0, 4}, glm::vec3(2.0f)), {1, 0, 0, 0.5f}},
        {MeshKind::Sphere, at({0, 0, 60}), {0, 0, 1, 0.5f}},
    };
    const Batched b = batch(meshes);
    ASSERT_EQ(b.transparent.size(), 1u);
    EXPECT_EQ(b.transparent[0].count, 3u);
    EXPECT_EQ(b.transparent[0].detail, 0);
    const std::size_t first = b.transparent[0].first;
    EXPECT_EQ(b.gpu[first].colour, glm::vec4(0, 1, 0, 0.5f));
    EXPECT_EQ(b.gpu[first + 1].colour, glm::vec4(0, 0, 1, 0.5f));
    EXPECT_EQ(b.gpu[first + 2].colour, glm::vec4(1, 0, 0, 0.5f));
}

struct FacingCase {
    const char* name;
    glm::mat4 model;
    glm::vec3 eye;
    bool flat;  // seen through a canvas's flat lens, from -z
};

class SphereFacing : public ::testing::TestWithParam<FacingCase> { };

// Every point of the whole sphere that faces the eye lies in the half the GPU draws (y >= 0 in
// the turned frame it is given), and the turned normals are the sphere's own.
TEST_P(SphereFacing, EverythingFacingTheEyeIsInTheDrawnHalf)
{
    const FacingCase& c = GetParam();
    DetailLens lens = c.flat ? flatLens(19.2f) : cameraLens(Camera{}, 1920);
    lens.eye = c.eye;
    const InstanceGpu gpu = toGpu({MeshKind::Sphere, c.model, glm::vec4(1.0f)}, lens);
    const glm::mat3 linear(c.model);
    // The turn the GPU record carries, in the sphere's own space.
    const glm::mat3 turn = glm::inverse(linear) * glm::mat3(gpu.model);
    EXPECT_NEAR(glm::determinant(turn), 1.0f, 1e-3f);
    EXPECT_EQ(glm::vec3(gpu.model[3]), glm::vec3(c.model[3]));
    int facing = 0;
    for (int a = 0; a < 48; ++a) {
        for (int b = 0; b < 24; ++b) {
            const float around = glm::radians(7.5f * float(a));
            const float up = glm::radians(-86.25f + 7.5f * float(b));
            const glm::vec3 p =
                0.5f * glm::vec3(std::cos(up) * std::cos(around), std::sin(up), std::cos(up) * std::sin(around));
            const glm::vec3 world = glm::vec3(c.model * glm::vec4(p, 1.0f));
            const glm::vec3 normal = glm::transpose(glm::inverse(linear)) * p;
            const glm::vec3 towardsEye = c.flat ? glm::vec3(0, 0, -1) : c.eye - world;
            if (glm::dot(normal, towardsEye) <= 0.0f) continue;
            ++facing;
            const glm::vec3 inDrawnHalf = glm::transpose(turn) * p;
            EXPECT_GE(inDrawnHalf.y, -1e-4f) << "point " << a << "," << b;
            EXPECT_LT(glm::length(glm::normalize(gpu.normalMatrix * inDrawnHalf) - glm::normalize(normal)), 1e-3f);
        }
    }
    EXPECT_GT(facing, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SphereFacing,
    ::testing::Values(FacingCase{"RoundAhead", at({0, 0, 10}), {0, 0, 0}, false},
        FacingCase{"SquashedAndTurnedOffToTheSide",
            glm::rotate(at({3, 1, 8}, {2.0f, 0.4f, 1.0f}), glm::radians(40.0f), glm::vec3(1, 1, 0)), {0, 0, 0}, false},
        FacingCase{"SeenFromRightAbove", at({0, -5, 0}, {1.0f, 0.5f, 1.0f}), {0, 3, 0}, false},
        FacingCase{"CloseEnoughToTouch", at({0, 0, 0.8f}, glm::vec3(1.5f)), {0, 0, 0}, false},
        FacingCase{"ACoinOnACanvas", glm::rotate(at({5, 5, 0}, {6.0f, 1.1f, 6.0f}), 1.2f, glm::vec3(1, 0, 0)),
            {0, 0, 0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace escort::render
