// Frames of the real scenes and of small ones, drawn headless as the game draws them, checked
// by what their pixels show: the hero where the camera must see him, the level label's
// letters, the result screen's background at its opacity, effects while they play, and draw
// calls that do not grow with the squad.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/app/FrameCapture.h"
#include "engine/app/HeadlessRun.h"
#include "engine/platform/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/view/Camera.h"
#include "engine/view/Renderers.h"
#include "results/EASY.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

constexpr glm::ivec2 kFrame{270, 480};

glm::vec4 colourAt(const render::RgbaImage& image, Vec2 pixel)
{
    const int x = std::clamp(int(pixel.x), 0, image.width - 1);
    const int y = std::clamp(int(pixel.y), 0, image.height - 1);
    return glm::vec4(image.at(x, y)) / 255.0f;
}

// Pixels in a box of canvas space (origin mid-screen, y up, 100 tall) that pass a test.
template <class Test> int countIn(const render::RgbaImage& image, Vec2 canvasMin, Vec2 canvasMax, Test&& test)
{
    const Vec2 screen(float(image.width), float(image.height));
    const Vec2 a = canvasToScreen({canvasMin.x, canvasMax.y}, screen);
    const Vec2 b = canvasToScreen({canvasMax.x, canvasMin.y}, screen);
    int n = 0;
    for (int y = std::max(0, int(a.y)); y < std::min(image.height, int(b.y)); ++y)
        for (int x = std::max(0, int(a.x)); x < std::min(image.width, int(b.x)); ++x)
            n += test(glm::vec4(image.at(x, y)) / 255.0f) ? 1 : 0;
    return n;
}

class ScenePixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        try {
            capture_ = std::make_unique<FrameCapture>(kFrame);
        } catch (const platform::GraphicsUnavailable& e) {
            GTEST_SKIP() << "no GL context on this machine: " << e.what();
        }
    }

    // A frame of a real scene, `seconds` into a headless run of it.
    render::RgbaImage frameOf(HeadlessRun& run, double seconds)
    {
        run.engine().setDrawer(capture_.get());
        while (run.time() + 1e-9 < seconds) run.step();
        capture_->shootNextFrame();
        run.step();
        return capture_->lastShot();
    }

    // A frame of a small scene of a test world, after `frames` frames.
    render::RgbaImage frameOf(TestWorld& world, int frames, double seconds = 1.0 / 60.0)
    {
        world.engine.setScreenSize(Vec2(kFrame));
        world.engine.setDrawer(capture_.get());
        world.frames(frames - 1, seconds);
        capture_->shootNextFrame();
        world.frames(1, seconds);
        return capture_->lastShot();
    }

    static RunOptions scene(const std::string& name)
    {
        RunOptions options;
        options.scene = name;
        options.screen = Vec2(kFrame);
        return options;
    }

    std::unique_ptr<FrameCapture> capture_;
};

TEST_F(ScenePixels, TheRunnersHeroStandsInHisColourWhereTheCameraSeesHim)
{
    // Once the start overlay is tapped away.
    RunOptions options = scene("runner");
    InputEvent start;
    start.time = 0.2;
    start.kind = InputEvent::Kind::Tap;
    start.target = "Start";
    options.input = {start};
    HeadlessRun run(options);
    const render::RgbaImage image = frameOf(run, 0.8);
    const SceneObject& hero = *run.engine().find("Hero");
    const Camera& camera = *Camera::findMain(run.engine());
    // His shirt, a little above the waist.
    const Vec2 chest = camera.worldToScreen(hero.position() + Vec3(0.0f, 1.15f, 0.0f), Vec2(kFrame));
    int shirt = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const glm::vec4 c = colourAt(image, chest + Vec2(float(dx), float(dy)));
            shirt += c.z > 0.55f && c.z > c.x + 0.3f && c.z > c.y + 0.15f ? 1 : 0;
        }
    EXPECT_GT(shirt, 20) << "the hero's blue (#2f7bf5) at his chest";
    const glm::vec4 road =
        colourAt(image, camera.worldToScreen(hero.position() + Vec3(3.0f, 0.0f, 2.0f), Vec2(kFrame)));
    EXPECT_LT(road.z - road.x, 0.2f) << "and the grey road beside him";
}

TEST_F(ScenePixels, TheDomeLevelsHeroRidesInsideTheSeeThroughDome)
{
    RunOptions options = scene("dome");
    InputEvent start;
    start.time = 0.2;
    start.kind = InputEvent::Kind::Tap;
    start.target = "Start";
    options.input = {start};
    HeadlessRun run(options);
    const render::RgbaImage image = frameOf(run, 1.0);
    Engine& engine = run.engine();
    const Camera& camera = *Camera::findMain(engine);
    const SceneObject& hero = *engine.find("Runner/hero");
    const Vec2 chest = camera.worldToScreen(hero.position() + Vec3(0.0f, 1.15f, 0.0f), Vec2(kFrame));
    const glm::vec4 shirt = colourAt(image, chest);
    EXPECT_GT(shirt.z, shirt.x + 0.3f) << "the hero's blue, through the dome";

    // Beside him, still inside the dome's outline: the road tinted by the dome's skin.
    const Vec2 inside = camera.worldToScreen(hero.position() + Vec3(1.2f, 0.2f, 0.0f), Vec2(kFrame));
    const glm::vec4 tinted = colourAt(image, inside);
    engine.find("Runner/Field")->component<MeshRenderer>().enabled = false;
    const glm::vec4 bare = colourAt(frameOf(run, 1.05), inside);
    EXPECT_GT(tinted.z - tinted.x, bare.z - bare.x + 0.04f) << "bluer with the dome than without";
}

TEST_F(ScenePixels, TheLevelLabelShowsItsLettersOutlinedAtTheTop)
{
    HeadlessRun run(scene("runner"));
    const render::RgbaImage image = frameOf(run, 0.3);
    // "LEVEL" ends at x -2.5 at the height 44; the number starts at -1.
    const auto white = [](glm::vec4 c) { return c.x > 0.85f && c.y > 0.85f && c.z > 0.85f; };
    const auto ink = [](glm::vec4 c) { return c.x < 0.2f && c.y < 0.2f && c.z < 0.3f; };
    EXPECT_GT(countIn(image, {-16, 42}, {-2, 46}, white), 60) << "the letters of LEVEL";
    EXPECT_GT(countIn(image, {-16, 42}, {-2, 46}, ink), 30) << "their dark outline";
    const auto gold = [](glm::vec4 c) { return c.x > 0.85f && c.y > 0.7f && c.z < 0.4f; };
    EXPECT_GT(countIn(image, {-1, 42}, {4, 46}, gold), 10) << "the level number, in gold";
    // The letters are the label's: with it switched off the same place shows none.
    run.engine().find("UI/Level")->setActive(false);
    const render::RgbaImage without = frameOf(run, 0.4);
    EXPECT_EQ(countIn(without, {-16, 42}, {-2, 46}, white), 0);
}

TEST_F(ScenePixels, TheResultScreensBackgroundDimsTheLevelAtItsOpacity)
{
    HeadlessRun run(scene("results"));
    const Vec2 corner = canvasToScreen({-24.0f, -46.0f}, Vec2(kFrame));
    const glm::vec4 road = colourAt(frameOf(run, 0.1), corner);
    // A won level, as the runner's end gate reports it; the menu lays its background 0.2 s on.
    run.at(0.2, [](HeadlessRun&) { EASY::Complete(0.2f, 37, 3.0f); });
    const glm::vec4 dimmed = colourAt(frameOf(run, 1.5), corner);

    // The corner under the menu holds only the background: white at the menu's 40 %, and the
    // dark shade on it at half.
    const glm::vec3 shade{0.03f, 0.05f, 0.14f};
    const glm::vec3 expected = (glm::vec3(road) * 0.6f + 0.4f) * 0.5f + shade * 0.5f;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(dimmed[i], expected[i], 0.03f) << "channel " << i;
    EXPECT_FLOAT_EQ(dimmed.w, 1.0f) << "a saved frame stays opaque";
}

TEST_F(ScenePixels, DrawCallsStayTheSameFromFiveGuardsToSixty)
{
    const auto drawSquad = [&](int guards) {
        TestWorld world;
        std::string objects = R"({"name": "Camera", "position": [0, 9, -11], "rotation": [32, 0, 0],
                                  "components": [{"type": "Camera"}]},
                                 {"name": "Road", "position": [0, -0.5, 40], "scale": [10, 1, 120],
                                  "components": [{"type": "MeshRenderer", "castShadow": false}]})";
        for (int i = 0; i < guards; ++i)
            objects += R"(, {"name": "ohranik", "position": [)" + std::to_string(i % 6 - 2.5) + ", 0, " +
                std::to_string(i / 6) + R"(], "components": [{"type": "SkinnedMeshRenderer", "figure": "guard"},
                                   {"type": "Animator", "state": "egle"}]})";
        world.load("{\"objects\": [" + objects + "]}");
        frameOf(world, 2);
        return capture_->lastStats();
    };
    const render::FrameStats few = drawSquad(5);
    const render::FrameStats many = drawSquad(60);
    EXPECT_EQ(few.drawCalls, many.drawCalls);
    EXPECT_LE(many.drawCalls, 8);
    EXPECT_GT(many.instances, few.instances * 10);
    EXPECT_GE(many.shadows, 60) << "a footprint under every guard";
}

TEST_F(ScenePixels, AnEffectShowsWhileItPlaysAndLeavesNothingBehind)
{
    TestWorld world;
    world.load(R"({"objects": [
      {"name": "Camera", "position": [0, 1, -6], "components": [{"type": "Camera", "background": "#000000"}]},
      {"name": "Blast", "position": [0, 0.5, 0], "active": false,
       "components": [{"type": "Effect", "kind": "blast", "color": "#ff8020", "size": 1.5, "duration": 1.0}]}]})");
    const auto lit = [](glm::vec4 c) { return c.x > 0.2f || c.y > 0.2f; };
    EXPECT_EQ(countIn(frameOf(world, 2), {-28, -50}, {28, 50}, lit), 0) << "nothing before it goes off";
    world.object("Blast").setActive(true);
    EXPECT_GT(countIn(frameOf(world, 18), {-28, -50}, {28, 50}, lit), 400) << "0.3 s in: fire and debris";
    EXPECT_EQ(countIn(frameOf(world, 60), {-28, -50}, {28, 50}, lit), 0) << "over after its second";
}

}  // namespace
}  // namespace escort::test
