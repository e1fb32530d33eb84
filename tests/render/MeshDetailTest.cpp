// Levels of detail by size on the screen: how large a shape's curves look through the world
// camera and through a canvas, and which level that size takes.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/CameraMath.h"
#include "engine/render/MeshDetail.h"
#include "engine/render/MeshGeometry.h"

namespace escort::render {
namespace {

glm::mat4 placed(glm::vec3 position, glm::vec3 scale, float degreesAboutX = 0.0f)
{
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), position);
    return glm::scale(glm::rotate(moved, glm::radians(degreesAboutX), glm::vec3(1, 0, 0)), scale);
}

TEST(MeshDetail, LargerCurvesTakeFinerLevelsDownToTheFinestForTheLargest)
{
    int previous = meshDetailLevels - 1;
    for (float pixels = 0.25f; pixels < 400.0f; pixels *= 1.1f) {
        const int detail = detailForRadius(pixels);
        EXPECT_LE(detail, previous) << pixels << " px";
        EXPECT_LE(pixels, largestRadiusAt(detail)) << pixels << " px";
        previous = detail;
    }
    EXPECT_EQ(detailForRadius(0.5f), meshDetailLevels - 1);
    EXPECT_EQ(detailForRadius(1000.0f), 0);
    // Just past a level's largest size, the next finer one takes over.
    for (int detail = 1; detail < meshDetailLevels; ++detail) {
        EXPECT_EQ(detailForRadius(largestRadiusAt(detail)), detail);
        EXPECT_EQ(detailForRadius(largestRadiusAt(detail) * 1.001f), detail - 1);
    }
}

// The lens's size agrees with where the camera's own projection puts the shape's edge.
TEST(MeshDetail, TheCameraLensSizesCurvesAsTheProjectionDrawsThem)
{
    Camera camera;
    camera.position = {0, 2, -5};
    camera.verticalFovDegrees = 50.0f;
    const glm::ivec2 screen{1080, 1920};
    const DetailLens lens = cameraLens(camera, screen.y);
    const glm::mat4 viewProjection = projectionMatrix(camera, float(screen.x) / float(screen.y)) * viewMatrix(camera);
    const auto pixelY = [&](glm::vec3 world) {
        const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
        return (clip.y / clip.w * 0.5f + 0.5f) * float(screen.y);
    };
    // A small sphere far off: its nearest reach hardly differs from its centre.
    const glm::vec3 centre{0.5f, 2.0f, 195.0f};
    const float drawn = pixelY(centre + glm::vec3(0, 0.1f, 0)) - pixelY(centre);
    const float sized = roundnessInPixels(MeshKind::Sphere, placed(centre, glm::vec3(0.2f)), lens);
    EXPECT_NEAR(sized, drawn, 0.01f * drawn);
}

struct RoundnessCase {
    const char* name;
    MeshKind kind;
    glm::mat4 model;
    glm::mat4 compared;
    float ratio;  // of model's roundness to compared's
};

class Roundness : public ::testing::TestWithParam<RoundnessCase> { };

TEST_P(Roundness, GrowsWithTheCurveAndShrinksWithDistance)
{
    Camera camera;
    const DetailLens lens = cameraLens(camera, 1920);
    const RoundnessCase& c = GetParam();
    EXPECT_NEAR(roundnessInPixels(c.kind, c.model, lens) / roundnessInPixels(c.kind, c.compared, lens), c.ratio,
        0.02f * c.ratio);
}

INSTANTIATE_TEST_SUITE_P(Cases, Roundness,
    ::testing::Values(RoundnessCase{"TwiceAsFarHalfAsLarge", MeshKind::Sphere, placed({0, 0, 200}, glm::vec3(0.5f)),
                          placed({0, 0, 100}, glm::vec3(0.5f)), 0.5f},
        RoundnessCase{"TwiceTheSizeTwiceAsLarge", MeshKind::Sphere, placed({0, 0, 200}, glm::vec3(1.0f)),
            placed({0, 0, 200}, glm::vec3(0.5f)), 2.0f},
        // A cylinder's length is no curve; a capsule's caps stretch with it.
        RoundnessCase{"ALongerCylinderIsNoRounder", MeshKind::Cylinder, placed({0, 0, 200}, {0.5f, 3.0f, 0.5f}),
            placed({0, 0, 200}, glm::vec3(0.5f)), 1.0f},
        RoundnessCase{"ALongerCapsuleHasLargerCaps", MeshKind::Capsule, placed({0, 0, 200}, {0.5f, 1.5f, 0.5f}),
            placed({0, 0, 200}, glm::vec3(0.5f)), 3.0f},
        RoundnessCase{"TurningChangesNothing", MeshKind::Capsule, placed({0, 0, 200}, {0.3f, 0.6f, 0.3f}, 70.0f),
            placed({0, 0, 200}, {0.3f, 0.6f, 0.3f}), 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshDetail, FlatShapesHaveNoCurveAndOnlyOneLevel)
{
    const DetailLens lens = cameraLens(Camera{}, 1920);
    for (const MeshKind kind : {MeshKind::Box, MeshKind::Plane, MeshKind::Quad}) {
        EXPECT_EQ(roundnessInPixels(kind, placed({0, 0, 2}, glm::vec3(5.0f)), lens), 0.0f);
        EXPECT_EQ(detailFor(kind, placed({0, 0, 2}, glm::vec3(5.0f)), lens), 0);
    }
}

// The step allowed grows with the screen's pixels, so a phone's picture is the same whatever
// their number: a shape takes one level at 960 and at 1920 pixels tall, where it is twice as many
// pixels across. Below 480 pixels the step stays half a pixel.
TEST(MeshDetail, AShapeTakesTheSameLevelOnAScreenOfMorePixels)
{
    struct Case {
        int height;
        float error;
    };
    for (const Case c : {Case{240, 0.5f}, Case{480, 0.5f}, Case{800, 800.0f / 960.0f}, Case{1920, 2.0f}})
        EXPECT_FLOAT_EQ(outlineErrorFor(c.height), c.error) << c.height << " pixels tall";

    Camera camera;
    camera.position = {0, 9, -9};
    camera.rotation = glm::quatLookAtLH(glm::normalize(glm::vec3(0, -0.5f, 1)), glm::vec3(0, 1, 0));
    for (float z = 0.0f; z < 80.0f; z += 2.5f) {
        for (const MeshKind kind : {MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder}) {
            const glm::mat4 model = placed({1.5f, 1.0f, z}, glm::vec3(0.6f));
            EXPECT_EQ(detailFor(kind, model, cameraLens(camera, 960)), detailFor(kind, model, cameraLens(camera, 1920)))
                << "at z " << z;
        }
    }
    EXPECT_LT(detailForRadius(10.0f, 0.5f), detailForRadius(10.0f, 2.0f))
        << "a coarser level where a larger step is allowed";
}

// Whatever reaches the eye, or stands behind it, is as large as anything can look.
TEST(MeshDetail, AShapeAtOrAroundTheEyeTakesTheFinestLevel)
{
    const DetailLens lens = cameraLens(Camera{}, 1920);
    EXPECT_EQ(detailFor(MeshKind::Sphere, placed({0, 0, 0}, glm::vec3(0.05f)), lens), 0);
    EXPECT_EQ(detailFor(MeshKind::Sphere, placed({0, 0, -3}, glm::vec3(0.05f)), lens), 0);
    EXPECT_EQ(detailFor(MeshKind::Capsule, placed({0, 0, 30}, {0.2f, 40.0f, 0.2f}, 90.0f), lens), 0)
        << "a pole laid along the view reaches back to the eye";
}

// Canvas models look as large at any depth: only the canvas's own scale counts.
TEST(MeshDetail, AFlatLensIgnoresDepth)
{
    const DetailLens lens = flatLens(19.2f);  // 1920 pixels for a canvas 100 units tall
    const glm::mat4 coin = placed({10, 20, 0}, {6.0f, 1.1f, 6.0f});
    EXPECT_FLOAT_EQ(roundnessInPixels(MeshKind::Cylinder, coin, lens), 3.0f * 19.2f);
    EXPECT_FLOAT_EQ(roundnessInPixels(MeshKind::Cylinder, placed({10, 20, 300}, {6.0f, 1.1f, 6.0f}), lens),
        roundnessInPixels(MeshKind::Cylinder, coin, lens));
}

// The game's own sizes at 1080x1920: a guard's eye a few metres off takes one of the coarsest
// levels, his head a middle one, the dome around the hero the finest.
TEST(MeshDetail, TheGamesShapesTakeLevelsByTheirSizeOnAPhone)
{
    Camera camera;
    camera.position = {0, 9, -9};
    camera.rotation = glm::quatLookAtLH(glm::normalize(glm::vec3(0, -0.5f, 1)), glm::vec3(0, 1, 0));
    const DetailLens lens = cameraLens(camera, 1920);
    const int eye = detailFor(MeshKind::Sphere, placed({0, 1.7f, 8}, glm::vec3(0.086f)), lens);
    const int head = detailFor(MeshKind::Sphere, placed({0, 1.7f, 8}, glm::vec3(0.53f)), lens);
    const int dome = detailFor(MeshKind::Sphere, placed({0, 0, 8}, glm::vec3(9.0f)), lens);
    EXPECT_GE(eye, meshDetailLevels - 2);
    EXPECT_GT(head, 0);
    EXPECT_LT(head, eye);
    EXPECT_EQ(dome, 0);
}

}  // namespace
}  // namespace escort::render
