// The 3D world as a player sees it: what lands on screen, in which order, and what it costs.

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "RenderHarness.h"
#include "engine/render/CameraMath.h"
#include "engine/render/MeshGeometry.h"

namespace escort::render::testing {
namespace {

using WorldPixels = RenderTest;

glm::mat4 at(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f))
{
    return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

TEST_F(WorldPixels, RedBoxInFrontOfTheCameraFillsTheCentreNotTheCorners)
{
    DrawList frame = emptyFrame({0.1f, 0.2f, 0.9f, 1.0f});
    frame.meshes.push_back({MeshKind::Box, at({0, 0, 5}), {1, 0, 0, 1}});
    const RgbaImage image = draw(frame);

    const glm::vec4 centre = pixel(image, image.width / 2, image.height / 2);
    EXPECT_GT(centre.x, 0.5f) << ::testing::PrintToString(centre);
    EXPECT_LT(centre.y, 0.15f);
    EXPECT_LT(centre.z, 0.15f);
    for (const glm::ivec2 corner : {glm::ivec2(0, 0), glm::ivec2(image.width - 1, 0), glm::ivec2(0, image.height - 1),
             glm::ivec2(image.width - 1, image.height - 1)}) {
        EXPECT_TRUE(near(pixel(image, corner.x, corner.y), {0.1f, 0.2f, 0.9f, 1.0f}, 0.01f));
    }
}

// Faces are culled by winding: only the side a shape shows to the outside may be drawn.
struct FacingCase {
    const char* name;
    MeshKind kind;
    glm::vec3 cameraPosition;
    glm::vec3 cameraLooks;
    bool visible;
};

class WorldFacing : public RenderTest, public ::testing::WithParamInterface<FacingCase> { };

TEST_P(WorldFacing, OnlyOutwardFacesDraw)
{
    const FacingCase& c = GetParam();
    DrawList frame = emptyFrame();
    useFlatLight(frame);
    frame.light.direction = glm::vec3(0.0f, -0.3f, 0.0f) - glm::normalize(c.cameraLooks);
    frame.camera.position = c.cameraPosition;
    frame.camera.rotation = glm::quatLookAtLH(
        glm::normalize(c.cameraLooks), std::abs(c.cameraLooks.y) > 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0));
    frame.meshes.push_back({c.kind, at(glm::vec3(0.0f), glm::vec3(2.0f)), {1, 1, 0, 1}});
    const RgbaImage image = draw(frame);
    const glm::vec4 centre = pixel(image, image.width / 2, image.height / 2);
    EXPECT_EQ(near(centre, {0, 0, 1, 1}, 0.05f), !c.visible) << ::testing::PrintToString(centre);
}

INSTANTIATE_TEST_SUITE_P(Cases, WorldFacing,
    ::testing::Values(FacingCase{"QuadFromItsFront", MeshKind::Quad, {0, 0, -4}, {0, 0, 1}, true},
        FacingCase{"QuadFromBehind", MeshKind::Quad, {0, 0, 4}, {0, 0, -1}, false},
        FacingCase{"PlaneFromAbove", MeshKind::Plane, {0, 4, 0}, {0, -1, 0}, true},
        FacingCase{"PlaneFromBelow", MeshKind::Plane, {0, -4, 0}, {0, 1, 0}, false},
        FacingCase{"BoxFromAnySide", MeshKind::Box, {3, 2, -4}, {-3, -2, 4}, true},
        FacingCase{"CylinderFromAbove", MeshKind::Cylinder, {0, 6, 0}, {0, -1, 0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldPixels, HalfTransparentQuadBlendsWithWhatIsBehind)
{
    DrawList frame = emptyFrame({0, 0, 1, 1});
    useFlatLight(frame);
    frame.meshes.push_back({MeshKind::Quad, at({0, 0, 3}, glm::vec3(4.0f)), {1, 0, 0, 0.5f}});
    const RgbaImage image = draw(frame);
    EXPECT_TRUE(near(pixel(image, image.width / 2, image.height / 2), {0.5f, 0, 0.5f, 1}, 0.03f))
        << ::testing::PrintToString(pixel(image, image.width / 2, image.height / 2));
}

// Blended things draw far to near whatever order the list gives them in.
TEST_F(WorldPixels, BlendedInstancesDrawBackToFront)
{
    for (const bool nearFirst : {true, false}) {
        DrawList frame = emptyFrame({0, 0, 0, 1});
        useFlatLight(frame);
        const MeshInstance nearRed{MeshKind::Quad, at({0, 0, 3}, glm::vec3(4.0f)), {1, 0, 0, 0.5f}};
        const MeshInstance farGreen{MeshKind::Quad, at({0, 0, 6}, glm::vec3(8.0f)), {0, 1, 0, 0.5f}};
        frame.meshes = nearFirst ? std::vector{nearRed, farGreen} : std::vector{farGreen, nearRed};
        const RgbaImage image = draw(frame);
        // Green over black gives 0.5 green; red over that gives 0.5 red, 0.25 green.
        EXPECT_TRUE(near(pixel(image, image.width / 2, image.height / 2), {0.5f, 0.25f, 0, 1}, 0.03f))
            << "near quad listed " << (nearFirst ? "first" : "last") << ": "
            << ::testing::PrintToString(pixel(image, image.width / 2, image.height / 2));
    }
}

TEST_F(WorldPixels, DrawCallsStayTheSameFromTenToAThousandBoxes)
{
    const auto drawBoxes = [&](int count) {
        DrawList frame = emptyFrame();
        frame.shadows.strength = 0.5f;
        // All in sight, rows growing wider as they go away: none is left out of the frame.
        for (int i = 0; i < count; ++i) {
            const float x = 0.15f * static_cast<float>(i % 40) - 3.0f;
            const float z = 10.0f + static_cast<float>(i / 40);
            frame.meshes.push_back({MeshKind::Box, at({x, 0.25f, z}, glm::vec3(0.5f)), {1, 0.5f, 0, 1}, true});
        }
        draw(frame);
        return stats();
    };
    const FrameStats ten = drawBoxes(10);
    const FrameStats thousand = drawBoxes(1000);
    EXPECT_EQ(ten.drawCalls, thousand.drawCalls);
    EXPECT_EQ(ten.instances, 10);
    EXPECT_EQ(thousand.instances, 1000);
    EXPECT_EQ(thousand.triangles, 100 * ten.triangles);
    EXPECT_EQ(thousand.shadows, 1000);
}

// A sphere is drawn as the half of it that faces the eye: from any side it shows the whole disc
// a sphere shows, and no more, near where every triangle counts and far where few do.
TEST_F(WorldPixels, ASphereLooksWholeAndRoundFromEverySide)
{
    const auto discOf = [&](glm::vec3 looking, float distance) {
        DrawList frame = emptyFrame();
        useFlatLight(frame);
        const glm::vec3 along = glm::normalize(looking);
        frame.light.direction = -along;
        frame.camera.position = -along * distance;
        frame.camera.rotation =
            glm::quatLookAtLH(along, std::abs(along.y) > 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0));
        frame.meshes.push_back({MeshKind::Sphere, at(glm::vec3(0.0f), glm::vec3(2.0f)), {1, 0, 0, 1}});
        const RgbaImage image = draw(frame);
        int red = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) red += pixel(image, x, y).x > 0.5f ? 1 : 0;
        return red;
    };
    // The outline of a sphere of radius 1 seen from d away spans f / sqrt(d^2 - 1) pixels.
    const float focal = 0.5f * float(frameSize.y) / std::tan(glm::radians(30.0f));
    for (const float distance : {8.0f, 60.0f}) {
        const float radius = focal / std::sqrt(distance * distance - 1.0f);
        const float area = glm::pi<float>() * radius * radius;
        // Within half a pixel of the outline all round.
        const float slack = distance < 10.0f ? 0.03f * area : glm::pi<float>() * radius;
        for (const glm::vec3 looking : {glm::vec3(0, 0, 1), glm::vec3(0, 0, -1), glm::vec3(1, 0, 0),
                 glm::vec3(0, -1, 0), glm::vec3(0, 1, 0), glm::vec3(-1, -1, 2)}) {
            EXPECT_NEAR(float(discOf(looking, distance)), area, slack)
                << "looking along " << ::testing::PrintToString(glm::vec4(looking, 0)) << " from " << distance;
        }
        if (distance > 10.0f) {
            EXPECT_LT(stats().triangles, buildDrawnMesh(MeshKind::Sphere, 0).triangleCount() / 4)
                << "far off, a coarse level";
        }
    }
}

TEST_F(WorldPixels, OneDrawPerMeshKindPerPass)
{
    DrawList frame = emptyFrame();
    for (int i = 0; i < 30; ++i) {
        const auto kind = static_cast<MeshKind>(i % 3);  // box, sphere, capsule
        frame.meshes.push_back({kind, at({i - 15.0f, 0, 10}), {1, 1, 1, i % 2 == 0 ? 1.0f : 0.5f}});
    }
    draw(frame);
    EXPECT_EQ(stats().drawCalls, 3 + 3);  // three kinds solid, the same three blended
}

// The ground under a figure darkens when the figure casts a shadow, and only then.
TEST_F(WorldPixels, ShadowCastersDarkenTheGroundBesideTheirFeet)
{
    const auto groundNearFeet = [&](bool castsShadow, float lift) {
        DrawList frame = emptyFrame();
        frame.shadows.strength = 0.6f;
        frame.light.direction = glm::vec3(0.0f, -1.0f, 0.0f);
        frame.camera.position = {0, 6, -6};
        frame.camera.rotation = glm::quatLookAtLH(glm::normalize(glm::vec3(0, -6, 6)), glm::vec3(0, 1, 0));
        frame.meshes.push_back({MeshKind::Plane, at({0, 0, 0}, glm::vec3(40, 1, 40)), {1, 1, 1, 1}});
        frame.meshes.push_back({MeshKind::Sphere, at({0, 0.5f + lift, 0}), {1, 0, 0, 1}, castsShadow});
        const RgbaImage image = draw(frame);
        // The ground just left of the sphere's foot, where the blob spreads past the sphere.
        const glm::mat4 viewProjection =
            projectionMatrix(frame.camera, float(image.width) / image.height) * viewMatrix(frame.camera);
        const glm::vec4 clip = viewProjection * glm::vec4(-0.57f, 0.0f, 0.0f, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * image.width);
        const int y = static_cast<int>((0.5f - ndc.y * 0.5f) * image.height);
        const glm::vec4 ground = pixel(image, x, y);
        return (ground.x + ground.y + ground.z) / 3.0f;
    };
    const float unshadowed = groundNearFeet(false, 0.0f);
    const float shadowed = groundNearFeet(true, 0.0f);
    const float farAbove = groundNearFeet(true, 30.0f);
    EXPECT_LT(shadowed, unshadowed - 0.08f);
    EXPECT_NEAR(farAbove, unshadowed, 0.01f) << "a caster far above the ground leaves no blob";
}

// Canvas models draw over the world, and hide one another by depth, not by list order.
TEST_F(WorldPixels, CanvasModelsDrawOverTheWorldAndDepthTestAmongThemselves)
{
    DrawList frame = emptyFrame();
    useFlatLight(frame);
    frame.meshes.push_back({MeshKind::Box, at({0, 0, 3}, glm::vec3(3.0f)), {0, 1, 0, 1}});
    frame.canvases.resize(1);
    Canvas& canvas = frame.canvases[0];
    canvas.modelLightDirection = glm::vec3(0, 0, -1);
    canvas.models.push_back({MeshKind::Quad, canvasRect({0, 0}, {20, 20}, 5.0f), {0, 0, 1, 1}});
    canvas.models.push_back({MeshKind::Quad, canvasRect({0, 0}, {10, 10}, -5.0f), {1, 0, 0, 1}});
    canvas.models.push_back({MeshKind::Quad, canvasRect({0, 0}, {30, 30}, 20.0f), {1, 1, 0, 1}});
    const RgbaImage image = draw(frame);
    EXPECT_TRUE(near(canvasPixel(image, {0, 0}), {1, 0, 0, 1}));  // nearest of the three
    EXPECT_TRUE(near(canvasPixel(image, {7.5f, 0}), {0, 0, 1, 1}));  // middle one, over the world box
    EXPECT_TRUE(near(canvasPixel(image, {12.5f, 0}), {1, 1, 0, 1}));  // the farthest, still over the world
}

}  // namespace
}  // namespace escort::render::testing
