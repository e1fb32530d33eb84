// Canvases on every phone shape: the 9:16 design fits whole and the spare length widens or
// heightens the canvas; anchored items go with their side of the screen, where they are drawn
// and where they are tapped alike; labels in the world keep the size the camera gives them.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/SceneLoader.h"
#include "engine/input/TapTargets.h"
#include "engine/render/SceneView.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Canvas.h"
#include "engine/view/Camera.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

// Checks the mapping between screen pixels and canvas units, then what rests on it: anchored
// placement, the band kept free at the top, drawing, tapping and the size of world labels. A table
// of shapes with literal canvas sizes feeds the tests that loop over screens, so expected values
// don't come from the function under test. The anchor tests share a fixture that sets the screen
// size, loads a scene and runs a frame before positions are read. A component that counts its
// calls sits behind the scene's button and shows that a tap arrived.
class Pinged final : public Behaviour {
public:
    int pings = 0;
    // Binds the method to the name the scene's onPress uses; the JSON reaches it by that string
    // alone.
    static void describe(TypeBuilder<Pinged>& t) { t.method<&Pinged::Ping>("Ping"); }
    void Ping() { ++pings; }
};
// Runs during static initialisation, before any test, so the scenes can name the type.
const bool registered = registerComponent<Pinged>("Pinged");

struct Shape {
    const char* name;
    Vec2 pixels;
    // Expected size in canvas units: 400 x 866 keeps the width of 56.25 and gets a height of 56.25
    // * 866 / 400 = 121.78.
    Vec2 canvas;
};
// 9:16, 9:19.5, 9:21, a square and a 3:4 tablet.
const Shape kShapes[] = {{"9:16", {1080, 1920}, {56.25f, 100.0f}}, {"9:19.5", {400, 866}, {56.25f, 121.7813f}},
    {"9:21", {360, 840}, {56.25f, 131.25f}}, {"1:1", {1000, 1000}, {100.0f, 100.0f}},
    {"3:4", {600, 800}, {75.0f, 100.0f}}};

TEST(CanvasSpace, TheDesignFitsWholeAndTheSpareLengthGoesToTheCanvas)
{
    for (const Shape& s : kShapes) {
        const Vec2 size = canvasSize(s.pixels);
        EXPECT_NEAR(size.x, s.canvas.x, 1e-3f) << s.name;
        EXPECT_NEAR(size.y, s.canvas.y, 1e-3f) << s.name;
        // The screen's corners are the canvas's, both ways.
        const Vec2 topLeft = screenToCanvas({0, 0}, s.pixels);
        // The canvas has its origin in the middle and y pointing up, while pixels start at the top
        // left and run down, hence the opposite signs.
        EXPECT_NEAR(topLeft.x, -size.x / 2, 1e-3f) << s.name;
        EXPECT_NEAR(topLeft.y, size.y / 2, 1e-3f) << s.name;
        const Vec2 back = canvasToScreen({size.x / 2, -size.y / 2}, s.pixels);
        // Looser than the canvas checks, since pixel values run up to 1920 and carry a larger
        // float error.
        EXPECT_NEAR(back.x, s.pixels.x, 1e-2f) << s.name;
        EXPECT_NEAR(back.y, s.pixels.y, 1e-2f) << s.name;
    }
}

class Anchors : public ::testing::Test {
protected:
    // Can be called again within a test: the placement test reloads the same world for each shape.
    void show(Vec2 screen)
    {
        world.engine.setScreenSize(screen);
        world.load(R"({"objects": [
          {"name": "Target", "components": [{"type": "Pinged"}]},
          {"name": "UI", "components": [{"type": "Canvas"}], "children": [
            {"name": "Gear", "position": [-23, 44, 0], "components": [{"type": "Anchor", "to": "top_left"},
              {"type": "Sprite", "size": [7, 7]}],
             "children": [{"name": "Tip", "position": [1, -1, 0], "components": [{"type": "Sprite"}]}]},
            {"name": "Bar", "position": [0, 40, 0], "components": [{"type": "Anchor", "to": "top"}, {"type": "Sprite"}]},
            {"name": "Right", "position": [20, 0, 0], "components": [{"type": "Anchor", "to": "right"}, {"type": "Sprite"}]},
            {"name": "Middle", "position": [3, 4, 0], "components": [{"type": "Anchor"}, {"type": "Sprite"}]},
            {"name": "Free", "position": [3, -4, 0], "components": [{"type": "Sprite"}]},
            {"name": "Start", "position": [0, -40, 0], "scale": [20, 8, 1], "components": [
              {"type": "Anchor", "to": "bottom"},
              {"type": "Button", "onPress": {"ref": "Target", "component": "Pinged", "method": "Ping"}}]}]}]})");
        world.frames(1);
    }
    // The translation column of the canvas transform, so a child's position includes the shift of
    // its anchored parent.
    Vec2 placed(std::string_view path) { return Vec2(canvasTransform(world.object(path))[3]); }
    TestWorld world;
};

TEST_F(Anchors, ItemsGoWithTheSideTheyNameAndNothingMovesAtNineBySixteen)
{
    struct Case {
        const char* path;
        Vec2 at916;
        Vec2 perSpare;  // how much of the spare width and height (each side's half) it moves
    };
    // Tip has no anchor of its own and still moves, carried by Gear. Middle has an anchor that
    // names no side and stays put, just like Free, which has none.
    const Case cases[] = {{"UI/Gear", {-23, 44}, {-1, 1}}, {"UI/Gear/Tip", {-22, 43}, {-1, 1}},
        {"UI/Bar", {0, 40}, {0, 1}}, {"UI/Right", {20, 0}, {1, 0}}, {"UI/Middle", {3, 4}, {0, 0}},
        {"UI/Free", {3, -4}, {0, 0}}, {"UI/Start", {0, -40}, {0, -1}}};
    for (const Shape& s : kShapes) {
        show(s.pixels);
        // Half the extra size, because the canvas grows equally on both sides of its centre: 10.89
        // up and down at 9:19.5, 21.875 left and right on the square.
        const Vec2 spare = (s.canvas - Vec2(kDesignCanvasWidth, kDesignCanvasHeight)) * 0.5f;
        for (const Case& c : cases) {
            Vec2 expected = c.at916 + c.perSpare * spare;
            // Only items held to the top drop by the band. Gear at 9:19.5 ends at 44 + 10.89 - 6 =
            // 48.89, while Start at the bottom gets the full shift, to -50.89.
            if (c.perSpare.y > 0.0f) expected.y -= topSafeBand(s.canvas);
            EXPECT_NEAR(placed(c.path).x, expected.x, 1e-3f) << s.name << " " << c.path;
            EXPECT_NEAR(placed(c.path).y, expected.y, 1e-3f) << s.name << " " << c.path;
        }
    }
}

// A status bar and a camera cut-out take the top of a tall phone: what keeps to the top stands
// under them there, and nowhere else moves for them.
TEST(TopSafeBand, NoneAtNineBySixteenOrWiderAndSixUnitsFromNineByNineteenAndAHalf)
{
    struct Case {
        const char* name;
        Vec2 pixels;
        float band;
    };
    // 9:18 gives a canvas 112.5 high and falls between the two ends with 3.75. The band then
    // levels off: heights of 121.78 and 131.25 both give 6.
    const Case cases[] = {{"9:16", {1080, 1920}, 0.0f}, {"3:4", {600, 800}, 0.0f}, {"9:18", {450, 900}, 3.75f},
        {"9:19.5", {400, 866}, 6.0f}, {"9:21", {360, 840}, 6.0f}};
    for (const Case& c : cases) EXPECT_NEAR(topSafeBand(canvasSize(c.pixels)), c.band, 1e-3f) << c.name;
}

TEST_F(Anchors, AnItemIsDrawnWhereItIsTappedOnATallPhone)
{
    const Vec2 screen{400, 866};
    show(screen);
    render::SceneView view;
    render::DrawList frame;
    render::ViewSettings settings;
    // Must equal the engine's screen size, or drawing and tapping would be worked out on different
    // canvases.
    settings.framebufferSize = glm::ivec2(screen);
    view.build(world.engine, settings, frame);
    ASSERT_EQ(frame.canvases.size(), 2u);  // the world's overlay, and the UI
    const auto& sprites = frame.canvases[1].sprites;
    // Six, as Start has a Button but no Sprite. The indices below rely on drawing order, with Gear
    // first and its child Tip next.
    ASSERT_EQ(sprites.size(), 6u);
    EXPECT_NEAR(sprites[0].model[3].x, placed("UI/Gear").x, 1e-4f);
    EXPECT_NEAR(sprites[0].model[3].y, placed("UI/Gear").y, 1e-4f);
    EXPECT_NEAR(sprites[1].model[3].y, placed("UI/Gear/Tip").y, 1e-4f);
    // The gear stays whole on the screen: its left edge is 4.6 units in, as at 9:16.
    EXPECT_NEAR(sprites[0].model[3].x - 3.5f + canvasSize(screen).x / 2, 28.125f - 23.0f - 3.5f, 1e-3f);

    const auto at = tapPointOf(world.engine, "Start");
    ASSERT_TRUE(at);
    // Half a pixel of tolerance, as this compares screen pixels and not canvas units.
    EXPECT_NEAR(at->y, canvasToScreen(placed("UI/Start"), screen).y, 0.5f);
    // Pixel y grows downwards, so lower on the screen is greater. The shift of 10.89 units at
    // about 7.11 pixels each is some 77 pixels, well past the 40 asked for.
    EXPECT_GT(at->y, canvasToScreen({0, -40}, screen).y + 40) << "below its 9:16 place, near the bottom";
    Pointer& p = world.engine.pointer();
    p.position = *at;
    // Press only: no release follows, so the button has to fire within the single frame run next,
    // and exactly once.
    p.held = p.wentDown = true;
    world.frames(1);
    EXPECT_EQ(world.component<Pinged>("Target").pings, 1);
}

TEST(Anchor, NamesASideOrACornerAndAnythingElseIsALoadError)
{
    TestWorld world;
    try {
        world.load(R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [
          {"name": "Gear", "components": [{"type": "Anchor", "to": "upper_left"}]}]}]})");
        // Reached only if the load accepts the bad name; the test fails here instead of passing
        // without a check.
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("UI/Gear"), std::string::npos) << what;
        EXPECT_NE(what.find("\"upper_left\" is no side or corner of the screen"), std::string::npos) << what;
        // The message must also offer a valid name, so that whoever wrote the scene can correct
        // it.
        EXPECT_NE(what.find("top_left"), std::string::npos) << what;
    }
}

TEST(WorldOverlay, ALabelInTheWorldKeepsTheSizeTheCameraGivesItOnEveryShape)
{
    for (const Shape& s : kShapes) {
        TestWorld world;
        world.engine.setScreenSize(s.pixels);
        world.load(R"({"objects": [
          {"name": "Camera", "components": [{"type": "Camera", "fieldOfView": 60}]},
          {"name": "Sign", "position": [0, 0, 10], "components": [{"type": "Sprite", "size": [2, 2]}]}]})");
        world.frames(1);
        render::SceneView view;
        render::DrawList frame;
        render::ViewSettings settings;
        settings.framebufferSize = glm::ivec2(s.pixels);
        view.build(world.engine, settings, frame);
        ASSERT_EQ(frame.canvases[0].sprites.size(), 1u) << s.name;
        // One factor serves both axes, since the canvas keeps the screen's proportions.
        const float pixelsPerUnit = s.pixels.y / canvasSize(s.pixels).y;
        // The y column of the model matrix holds the upright sprite's drawn height in canvas
        // units, which the factor turns into pixels.
        const float drawnPixels = frame.canvases[0].sprites[0].model[1].y * pixelsPerUnit;
        // 2 units tall at a distance of 10 under a vertical view of 60 degrees.
        const float expected = 2.0f / (2.0f * 10.0f * std::tan(glm::radians(30.0f))) * s.pixels.y;
        // A relative tolerance, because the expected height runs from about 139 to 333 pixels over
        // the shapes.
        EXPECT_NEAR(drawnPixels, expected, expected * 1e-3f) << s.name;
    }
}

}  // namespace
}  // namespace escort::test
