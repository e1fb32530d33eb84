// What the camera leaves out of a frame: only shapes wholly outside its view.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/CameraMath.h"
#include "engine/render/ViewVolume.h"

namespace escort::render {
namespace {

struct SightCase {
    const char* name;
    MeshKind kind;
    glm::vec3 position;
    glm::vec3 scale;
    bool seen;
};

class Sight : public ::testing::TestWithParam<SightCase> { };

// The camera at the origin looking along +z, 60 degrees up and down, a 9:16 screen, 0.1 to 300.
TEST_P(Sight, LeavesOutOnlyWhatLiesWhollyOutsideTheView)
{
    Camera camera;
    const ViewVolume volume(projectionMatrix(camera, 9.0f / 16.0f) * viewMatrix(camera));
    const SightCase& c = GetParam();
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), c.position), c.scale);
    EXPECT_EQ(volume.sees(c.kind, model), c.seen);
}

INSTANTIATE_TEST_SUITE_P(Cases, Sight,
    ::testing::Values(SightCase{"Ahead", MeshKind::Sphere, {0, 0, 10}, glm::vec3(1.0f), true},
        SightCase{"Behind", MeshKind::Sphere, {0, 0, -10}, glm::vec3(1.0f), false},
        SightCase{"PastTheFarEnd", MeshKind::Box, {0, 0, 320}, glm::vec3(2.0f), false},
        // At 10 ahead the view reaches 5.8 up and down, 3.2 to either side.
        SightCase{"WellToTheLeft", MeshKind::Capsule, {-6, 0, 10}, glm::vec3(1.0f), false},
        SightCase{"WellToTheRight", MeshKind::Box, {6, 0, 10}, glm::vec3(1.0f), false},
        SightCase{"HighAbove", MeshKind::Sphere, {0, 9, 10}, glm::vec3(1.0f), false},
        SightCase{"FarBelow", MeshKind::Plane, {0, -9, 10}, glm::vec3(1.0f), false},
        SightCase{"ItsCentreOutItsEdgeIn", MeshKind::Box, {4, 0, 10}, glm::vec3(2.0f), true},
        // The road: a long box whose middle lies behind the camera.
        SightCase{"ARoadRunningPastTheEye", MeshKind::Box, {0, -1, -40}, {10, 1, 120}, true},
        SightCase{"AroundTheEye", MeshKind::Sphere, {0, 0, 0}, glm::vec3(3.0f), true}),
    [](const auto& info) { return std::string(info.param.name); });

// A shape turned off the axes is judged by the box around it as turned: a pole laid across the
// view reaches into it even with its middle out of sight.
TEST(ViewVolume, SeesATurnedShapeReachingIn)
{
    Camera camera;
    const ViewVolume volume(projectionMatrix(camera, 9.0f / 16.0f) * viewMatrix(camera));
    const glm::mat4 upright = glm::scale(glm::translate(glm::mat4(1.0f), {-6, 0, 10}), {0.2f, 4.0f, 0.2f});
    const glm::mat4 laidAcross =
        glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), {-6, 0, 10}), glm::radians(90.0f), glm::vec3(0, 0, 1)),
            {0.2f, 4.0f, 0.2f});
    EXPECT_FALSE(volume.sees(MeshKind::Capsule, upright));
    EXPECT_TRUE(volume.sees(MeshKind::Capsule, laidAcross));
}

}  // namespace
}  // namespace escort::render
