// The dome level teaches itself in its first seconds: the goal in one line stays up while the
// level waits and for four seconds of the run, then fades; the shield meter shows how far the
// dome stands above failing, flashes as a pickup grows it, pulses while it runs low, and shows
// an empty bar, without a fault, once the dome is gone. A lost level stands still.
#include <gtest/gtest.h>

#include "dome/Field.h"
#include "engine/ui/Widgets.h"
#include "run/MyHero.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

class DomeLesson : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.loadFile(gameAssets() / "scenes" / "dome.json");
        world.frames(1);
    }
    void start() { world.component<MyHero>("Runner").onClick(); }
    TestWorld world{gameAssets(), 1};
};

TEST_F(DomeLesson, TheGoalStaysWhileTheLevelWaitsAndForFourSecondsOfTheRunThenFades)
{
    SceneObject& goal = world.object("UI/Goal");
    const TextLabel& label = goal.component<TextLabel>();
    world.frames(120);  // two seconds on the start screen: the game stands still
    EXPECT_TRUE(goal.activeSelf());
    EXPECT_FLOAT_EQ(label.color.a, 1.0f);

    start();
    world.frames(60 * 4 - 6);
    EXPECT_TRUE(goal.activeSelf());
    EXPECT_FLOAT_EQ(label.color.a, 1.0f) << "still whole just before four seconds";
    world.frames(24);
    EXPECT_GT(label.color.a, 0.1f);
    EXPECT_LT(label.color.a, 0.9f) << "fading";
    world.frames(30);
    EXPECT_FALSE(goal.activeSelf()) << "gone once faded";
    EXPECT_EQ(world.engine.faultCount(), 0u);
}

TEST_F(DomeLesson, TheGoalGoesAtOnceWhenTheLevelEndsSooner)
{
    start();
    world.frames(60);
    world.component<Field>("Runner/Field").scale = 3.5f;  // worn out a second in
    world.frames(40);
    EXPECT_FALSE(world.object("UI/Goal").activeSelf()) << "faded before the defeat menu shows";
}

TEST_F(DomeLesson, TheShieldMeterFillsFromFailingToFullFlashesOnAPickupAndPulsesWhenLow)
{
    Field& dome = world.component<Field>("Runner/Field");
    const FillImage& bar = world.component<FillImage>("UI/Shield/Fill");
    const TextLabel& caption = world.component<TextLabel>("UI/Shield/Caption");
    const Color barColor = bar.color, captionColor = caption.color;
    start();
    // Held up out of the road's reach: nothing but the test changes the dome's size.
    SceneObject& runner = world.object("Runner");
    runner.component<MyHero>().speedHero = 0.0f;
    runner.setPosition(runner.position() + Vec3(0.0f, 60.0f, 0.0f));

    // How full, a frame after the size is set (the road wears it down by a sixtieth meanwhile).
    struct Case {
        float scale;
        float fill;
    };
    for (const Case& c : {Case{7.8f, 0.5f}, Case{12.0f, 1.0f}, Case{20.0f, 1.0f}, Case{8.0f, 0.52f}}) {
        dome.scale = c.scale + 1.0f / 60.0f;
        world.frames(1);
        EXPECT_NEAR(bar.fill, c.fill, 0.01f) << "size " << c.scale;
    }
    world.frames(30);
    EXPECT_EQ(bar.color, barColor) << "at rest: the bar's own colour";

    // A pickup: the dome grows, and the bar flashes and settles back within half a second.
    dome.scale += 0.7f;
    world.frames(1);
    EXPECT_GT(bar.color.r, barColor.r + 0.3f) << "flashes white";
    world.frames(30);
    EXPECT_EQ(bar.color, barColor);
    EXPECT_EQ(caption.color, captionColor) << "no warning above 5";

    // Low: the caption and the bar beat towards red, and back.
    dome.scale = 4.8f;
    float reddest = 0.0f, palest = 1.0f;
    for (int frame = 0; frame < 20; ++frame) {
        world.frames(1);
        reddest = std::max(reddest, caption.color.r - caption.color.g);
        palest = std::min(palest, caption.color.r - caption.color.g);
    }
    EXPECT_GT(reddest, 0.5f) << "the warning beats red";
    EXPECT_LT(palest, 0.0f) << "and back to the caption's own colour";

    // Worn out: the dome fails and goes; the meter shows empty and asks nothing of it.
    world.frames(60);
    EXPECT_FALSE(world.engine.find("Runner/Field"));
    EXPECT_FLOAT_EQ(bar.fill, 0.0f);
    EXPECT_EQ(world.engine.faultCount(), 0u);
}

// Lost, the dome level stands still under the defeat menu: the road and the ladder stop
// sliding past, as the runner's do at a wall.
TEST_F(DomeLesson, ALostDomeLevelStopsUnderItsDefeatMenu)
{
    start();
    world.frames(60);
    world.component<Field>("Runner/Field").scale = 3.5f;
    world.frames(30);
    const float stoppedAt = world.object("Runner").position().z;
    world.frames(180);
    EXPECT_FLOAT_EQ(world.object("Runner").position().z, stoppedAt);
    EXPECT_GT(stoppedAt, -85.0f + 5.0f) << "it ran until then";
    EXPECT_EQ(world.engine.faultCount(), 0u);
}

}  // namespace
}  // namespace escort::test
