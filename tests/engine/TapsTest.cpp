// Taps: UI buttons call the method bound in the file; tap boxes run the tap hook of the
// front-most object under the finger, on a canvas or seen through the main camera.
#include <gtest/gtest.h>

#include "Probes.h"
#include "engine/input/TapTargets.h"
#include "engine/ui/Canvas.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

// Counts the taps that reach its object, so a test can tell which of several objects was hit.
class Tapper final : public Behaviour {
public:
    int taps = 0;
    static void describe(TypeBuilder<Tapper>&) { }
    void onTap() override { ++taps; }
};
const bool registered = registerComponent<Tapper>("Tapper");

class Taps : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log is shared by the whole process, so entries from earlier tests would upset the
        // counts of pings.
        hookLog().clear();
        world.load(R"({"objects": [
          {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
          {"name": "Target", "components": [{"type": "Probe", "label": "target"}]},
          {"name": "UI", "components": [{"type": "Canvas"}], "children": [
            {"name": "Start", "position": [0, -20, 0], "scale": [20, 8, 1], "components": [
              {"type": "Button", "onPress": {"ref": "Target", "component": "Probe", "method": "Ping"}}]},
            {"name": "Under", "position": [10, 10, 0], "scale": [10, 10, 1],
             "components": [{"type": "Sprite", "sortingOrder": 1}, {"type": "TapCollider"}, {"type": "Tapper"}]},
            {"name": "Over", "position": [12, 10, 0], "scale": [10, 10, 1],
             "components": [{"type": "Sprite", "sortingOrder": 2}, {"type": "TapCollider"}, {"type": "Tapper"}]}]},
          {"name": "Board", "position": [0, 0, 5], "scale": [2, 2, 1],
           "components": [{"type": "TapCollider"}, {"type": "Tapper"}]}]})");
        world.frames(1);
    }
    // Sets the pointer directly, then runs one frame with the finger down and one with it up.
    // Without the second frame, the next tap would follow on from a finger still held.
    void tapAt(Vec2 pixel)
    {
        Pointer& p = world.engine.pointer();
        p.position = pixel;
        p.held = p.wentDown = true;
        world.frames(1);
        p.held = p.wentDown = false;
        world.frames(1);
    }
    TestWorld world;
};

TEST_F(Taps, AButtonCallsTheMethodBoundByNameInTheFile)
{
    const auto at = tapPointOf(world.engine, "Start");
    ASSERT_TRUE(at);
    // The button is centred at canvas (0, -20). Canvas y grows upwards and screen y downwards, so
    // 20 units below the middle is 960 + 384 = 1344 pixels.
    EXPECT_NEAR(at->x, 540, 0.5);
    EXPECT_NEAR(at->y, 960 + 20 * 19.2, 0.5);  // 19.2 pixels per canvas unit on 1080x1920
    tapAt(*at);
    // Only the start of the entry is compared, because Ping adds the clock time to it.
    EXPECT_EQ(
        std::count_if(hookLog().begin(), hookLog().end(), [](auto& s) { return s.rfind("target:ping", 0) == 0; }), 1);
    // The button is 8 units high, about 154 pixels, so it ends some 77 pixels below its centre and
    // 200 is well outside. The count must stay at 1.
    tapAt(*at + Vec2(0, 200));  // below the button: nothing
    EXPECT_EQ(
        std::count_if(hookLog().begin(), hookLog().end(), [](auto& s) { return s.rfind("target:ping", 0) == 0; }), 1);
}

TEST_F(Taps, OnlyTheFrontMostOfOverlappingItemsIsTapped)
{
    // Under spans x from 5 to 15 and Over from 7 to 17, so x = 11 lies in both. Over has the
    // higher sortingOrder and takes the tap alone.
    const Vec2 overlap = canvasToScreen({11, 10}, world.engine.screenSize());
    tapAt(overlap);
    EXPECT_EQ(world.component<Tapper>("UI/Over").taps, 1);
    EXPECT_EQ(world.component<Tapper>("UI/Under").taps, 0);
    // At x = 6 only Under is beneath the finger, which shows that it can be tapped when nothing
    // covers it.
    tapAt(canvasToScreen({6, 10}, world.engine.screenSize()));
    EXPECT_EQ(world.component<Tapper>("UI/Under").taps, 1);
}

TEST_F(Taps, ATapBoxInTheWorldIsSeenThroughTheMainCamera)
{
    // Board lies straight ahead of the camera, at x and y 0, so its centre falls in the middle of
    // the 1080x1920 screen.
    const auto at = tapPointOf(world.engine, "Board");
    ASSERT_TRUE(at);
    EXPECT_NEAR(at->x, 540, 0.5);
    EXPECT_NEAR(at->y, 960, 0.5);
    tapAt(*at);
    EXPECT_EQ(world.component<Tapper>("Board").taps, 1);
    world.object("Board").setActive(false);
    EXPECT_FALSE(tapPointOf(world.engine, "Board"));
    // Taps the same pixel again: a hidden object must not receive it, so the count stays at 1.
    tapAt(*at);
    EXPECT_EQ(world.component<Tapper>("Board").taps, 1);
}

// Compares one lookup of several names with the point expected for each. Results are matched to
// names by index, so a name that is not found must leave its own slot empty without shifting the
// others.
TEST_F(Taps, SeveralNamesAreLookedUpInOneWalkEachWhereItAloneWouldBeFound)
{
    const std::string_view names[] = {"Over", "Target", "Start", "Board", "Nowhere", ""};
    const Vec2 screen = world.engine.screenSize();
    const Vec2 start(540, 960 + 20 * 19.2f);
    const Vec2 over = canvasToScreen({12, 10}, screen);
    // Hiding Board in the second pass must empty its slot and leave the other results as they
    // were.
    for (const bool boardShown : {true, false}) {
        world.object("Board").setActive(boardShown);
        std::optional<Vec2> points[std::size(names)];
        // Filling the slots with a point that is off the screen exposes any slot the lookup leaves
        // untouched: the names without a target must be reset to empty.
        std::fill(std::begin(points), std::end(points), Vec2(-1.0f));  // what a caller had before
        tapPointsOf(world.engine, names, points);
        // "Target" has nothing to tap; nothing is called "Nowhere"; an empty name names nothing.
        const std::optional<Vec2> expected[] = {over, std::nullopt, start,
            boardShown ? std::optional(Vec2(540, 960)) : std::nullopt, std::nullopt, std::nullopt};
        for (std::size_t i = 0; i < std::size(names); ++i) {
            SCOPED_TRACE(std::string(names[i]) + (boardShown ? ", board shown" : ", board hidden"));
            // Stops the test on a mismatch, since the lines below read both points and an empty
            // one has no value to read.
            ASSERT_EQ(points[i].has_value(), expected[i].has_value());
            if (!expected[i]) continue;
            EXPECT_NEAR(points[i]->x, expected[i]->x, 0.5);
            EXPECT_NEAR(points[i]->y, expected[i]->y, 0.5);
        }
    }
}

// Probe describes a method Ping but no Pong. The load itself must throw, so a wrong name in a file
// shows up before anyone presses the button.
TEST(TapBindings, ABindingToAMethodThatDoesNotExistFailsToLoad)
{
    TestWorld world;
    EXPECT_THROW(world.load(R"({"objects": [{"name": "T", "components": [{"type": "Probe"}]},
        {"name": "B", "components": [{"type": "Button", "onPress": {"ref": "T", "component": "Probe", "method": "Pong"}}]}]})"),
        LoadError);
}

}  // namespace
}  // namespace escort::test
