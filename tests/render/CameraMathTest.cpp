// Canvas space and the world camera agree with the conventions the engine builds on.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/CameraMath.h"

namespace escort::render {
namespace {

TEST(CanvasSpace, IsOneHundredUnitsTallAndAsWideAsTheScreenAllows)
{
    EXPECT_EQ(canvasSize({1080, 1920}), glm::vec2(56.25f, 100.0f));
    EXPECT_EQ(canvasSize({540, 960}), glm::vec2(56.25f, 100.0f));
    EXPECT_EQ(canvasSize({1000, 1000}), glm::vec2(100.0f, 100.0f));
}

TEST(CanvasSpace, ScreenCornersAndCentreMapToCanvasUnits)
{
    const glm::ivec2 screen{1080, 1920};
    EXPECT_EQ(screenToCanvas({540, 960}, screen), glm::vec2(0, 0));
    EXPECT_EQ(screenToCanvas({0, 0}, screen), glm::vec2(-28.125f, 50.0f));
    EXPECT_EQ(screenToCanvas({1080, 1920}, screen), glm::vec2(28.125f, -50.0f));
    // And the projection puts canvas corners on the clip-space corners.
    const glm::vec4 corner = canvasProjection(screen) * glm::vec4(28.125f, 50.0f, 0.0f, 1.0f);
    EXPECT_NEAR(corner.x, 1.0f, 1e-6f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-6f);
}

TEST(WorldCamera, LooksAlongItsOwnPlusZ)
{
    Camera camera;
    camera.position = {0, 5, 0};
    // Turned to face +x.
    camera.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const glm::mat4 viewProjection = projectionMatrix(camera, 9.0f / 16.0f) * viewMatrix(camera);
    const auto ndc = [&](glm::vec3 p) {
        const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
        return glm::vec3(clip) / clip.w;
    };
    EXPECT_NEAR(glm::length(glm::vec2(ndc({10, 5, 0}))), 0.0f, 1e-5f);  // dead ahead
    EXPECT_GT(ndc({10, 5, 0}).z, -1.0f);
    EXPECT_GT(ndc({10, 7, 0}).y, 0.0f);  // above is up on screen
    EXPECT_GT(ndc({10, 5, -3}).x, 0.0f);  // facing +x, -z is on the right (left-handed)
    const glm::vec4 behind = viewProjection * glm::vec4(-10, 5, 0, 1);
    EXPECT_LT(behind.w, 0.0f);
}

}  // namespace
}  // namespace escort::render
