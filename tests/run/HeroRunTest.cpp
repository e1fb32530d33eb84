// The hero's run: held still until the start tap, forward at a steady speed, steered by the
// finger's sideways travel per physics tick, kept between the side limits; the follow camera.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "run/CameraScr.h"
#include "run/MyHero.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

std::string heroScene(int levelEntries = 11, const std::string& extra = "", bool body = true)
{
    std::string levels;
    for (int i = 0; i < levelEntries; ++i)
        levels += std::string(i ? "," : "") + R"({"name": "Layout)" + std::to_string(i) + R"(", "active": false})";
    std::string refs;
    for (int i = 0; i < levelEntries; ++i)
        refs += std::string(i ? "," : "") + R"({"ref": "Layouts/Layout)" + std::to_string(i) + R"("})";
    return R"({"objects": [
      {"name": "EASY", "components": [{"type": "EASY"}]},
      {"name": "GA", "components": [{"type": "GAManager"}]},
      {"name": "Layouts", "children": [)" +
        levels + R"(]},
      {"name": "Play"}, {"name": "Label", "components": [{"type": "TextLabel", "text": "?"}]},
      {"name": "Bar", "components": [{"type": "FillImage"}]},
      {"name": "Hero", "position": [0, 0, 0], "components": [)" +
        std::string(body ? R"({"type": "RigidBody", "useGravity": false},)" : "") + R"(
         {"type": "MyHero", "speedHero": 10, "speedSide": 0.05, "wallDistLeft": -4, "wallDistRight": 4,
          "_play": {"ref": "Play"}, "per": {"ref": "Hero/Figure"}, "bar": {"ref": "Bar"},
          "levelText": {"ref": "Label"}, "levelNumObj": [)" +
        refs + R"(]}],
       "children": [{"name": "Figure", "components": [{"type": "Animator"}]}]},
      {"name": "Camera", "position": [0, 5, -10], "components": [{"type": "Camera"},
         {"type": "CameraScr", "hero": {"ref": "Hero"}}]})" +
        extra + R"(]})";
}

class HeroRun : public ::testing::Test {
protected:
    void start(int levelEntries = 11)
    {
        world.load(heroScene(levelEntries));
        world.frames(1, 0.02);
        hero = &world.component<MyHero>("Hero");
    }
    void tap() { hero->onClick(); }
    // One frame of 0.02 s: exactly one physics tick.
    void tick(std::optional<Vec2> pointer)
    {
        world.engine.pointer().held = pointer.has_value();
        if (pointer) world.engine.pointer().position = *pointer;
        world.frames(1, 0.02);
    }
    TestWorld world;
    MyHero* hero = nullptr;
};

TEST_F(HeroRun, BeforeTheTapNothingMovesHoweverLongThePlayerWaits)
{
    start();
    world.runFor(3.0, 50);
    EXPECT_EQ(world.object("Hero").position(), Vec3(0, 0, 0));
    EXPECT_EQ(hero->fill, 0.0f);
    EXPECT_EQ(world.object("Camera").position(), Vec3(0, 5, -10));
    EXPECT_EQ(world.component<Animator>("Hero/Figure").triggers().last(), "dead");

    tap();
    EXPECT_FALSE(world.object("Play").activeSelf());
    tick(std::nullopt);
    EXPECT_NEAR(world.object("Hero").position().z, 10 * 0.02f, 1e-5f);
    EXPECT_FLOAT_EQ(world.component<FillImage>("Bar").fill, 0.0f);  // the value before the step
    EXPECT_FLOAT_EQ(hero->fill, 0.0017f);
}

TEST_F(HeroRun, SideSpeedFollowsThePointersTravelSinceThePreviousTick)
{
    start();
    tap();
    RigidBody& body = world.component<RigidBody>("Hero");
    tick(Vec2(500, 900));  // the first tick of a press always gives 0
    EXPECT_EQ(body.velocity(), Vec3(0, 0, 0));
    tick(Vec2(520, 900));
    EXPECT_EQ(body.velocity(), Vec3(20 * 0.05f, 0, 0));
    tick(Vec2(520, 900));  // unmoved since the previous tick
    EXPECT_EQ(body.velocity(), Vec3(0, 0, 0));
    tick(Vec2(510, 300));  // only the sideways travel counts
    EXPECT_EQ(body.velocity(), Vec3(-10 * 0.05f, 0, 0));
    tick(std::nullopt);  // released: no velocity, toDirect keeps its last value
    EXPECT_EQ(body.velocity(), Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(hero->toDirect.x, -10 * 0.05f);
    EXPECT_EQ(hero->lastMousePos, Vec3(0, 0, 0));
}

TEST_F(HeroRun, APointerRestingOnTheScreenOriginIsANewPressEveryTick)
{
    start();
    tap();
    tick(Vec2(300, 0));
    for (int i = 0; i < 3; ++i) {
        tick(Vec2(0, 0));
        EXPECT_EQ(world.component<RigidBody>("Hero").velocity().x, i == 0 ? -300 * 0.05f : 0.0f);
    }
}

TEST_F(HeroRun, LateTicksKeepTheHeroBetweenTheSideLimits)
{
    start();
    struct Case {
        float left, right, x, expected;
    };
    for (const Case c : {Case{-4, 4, -4, -4}, Case{-4, 4, 4, 4}, Case{-4, 4, 6, 4}, Case{-4, 4, -9, -4},
             Case{2, -2, 1, 2}, Case{2, -2, -3, 2}, Case{2, -2, 3, -2}}) {
        hero->wallDistLeft = c.left;
        hero->wallDistRight = c.right;
        world.object("Hero").setPosition({c.x, 1, 7});
        world.frames(1, 0.0);  // time stands still; the late tick still runs
        EXPECT_EQ(world.object("Hero").position(), Vec3(c.expected, 1, 7)) << c.left << " " << c.right << " " << c.x;
    }
}

TEST_F(HeroRun, AStoredLevelOfZeroIsAFirstRunWhateverTheCycle)
{
    world.store.write("levelScore", 0);
    world.store.write("levelNumScore", 7);
    start();
    EXPECT_EQ(world.store.read("levelScore"), 1);
    EXPECT_EQ(world.store.read("levelNumScore"), 1);
    EXPECT_EQ(world.component<TextLabel>("Label").text, "1");
    EXPECT_TRUE(world.object("Layouts/Layout1").activeSelf());
    EXPECT_FALSE(world.object("Layouts/Layout7").activeSelf());
    ASSERT_EQ(world.events().size(), 1u);
    EXPECT_EQ(world.events()[0].text, "Level 1");
    EXPECT_EQ(world.events()[0].status, ProgressionStatus::Start);
}

// A cycle no layout has comes only from a damaged save (or a kill between the end gate's writes
// in older saves): the first layout is played, with the level the player reached, rather than
// no level at all. The stored key is left for the end gate to move on.
TEST_F(HeroRun, AStoredCycleOutsideOneToTenPlaysTheFirstLayoutKeepingTheLevel)
{
    for (const std::int32_t cycle : {11, 0, -2, 2147483647}) {
        SCOPED_TRACE(cycle);
        TestWorld w;
        w.store.write("levelScore", 11);
        w.store.write("levelNumScore", cycle);
        w.load(heroScene());
        w.frames(1, 0.02);
        const MyHero& h = w.component<MyHero>("Hero");
        EXPECT_EQ(h.level, 11);
        EXPECT_EQ(h.levelNum, 1);
        EXPECT_TRUE(w.object("Layouts/Layout1").activeSelf());
        EXPECT_FALSE(w.object("Layouts/Layout0").activeSelf());
        EXPECT_EQ(w.component<TextLabel>("Label").text, "11");
        EXPECT_EQ(w.engine.faultCount(), 0u);
        ASSERT_EQ(w.events().size(), 1u);
        EXPECT_EQ(w.events()[0].text, "Level 11");
        EXPECT_EQ(w.store.read("levelNumScore"), cycle);
    }
}

TEST_F(HeroRun, CycleTenSwitchesOnEntryTenAndAShortListLosesOnlyTheStartReport)
{
    world.store.write("levelScore", 23);
    world.store.write("levelNumScore", 10);
    start();
    EXPECT_TRUE(world.object("Layouts/Layout10").activeSelf());
    EXPECT_EQ(world.component<TextLabel>("Label").text, "23");
    EXPECT_EQ(world.events().back().text, "Level 23");

    TestWorld shortList;
    shortList.store.write("levelScore", 4);
    shortList.store.write("levelNumScore", 10);
    shortList.load(heroScene(10));
    shortList.frames(1, 0.02);
    EXPECT_EQ(shortList.component<TextLabel>("Label").text, "4");  // the steps before keep their effect
    EXPECT_TRUE(shortList.events().empty());
    EXPECT_EQ(shortList.engine.faultCount(), 1u);
    EXPECT_EQ(
        faultsIn(shortList.traced()), (std::vector<TracedFault>{{"index out of range", "MyHero first-frame hook"}}));
}

// The body is taken in the first-frame hook and needed only by the steering: without it the
// level still loads its counters, shows them and reports its start, and each physics tick
// still fills the bar and runs the hero forward before it stops.
TEST_F(HeroRun, WithoutABodyTheStartGoesThroughAndTheHeroRunsWithoutSteering)
{
    world.store.write("levelScore", 6);
    world.store.write("levelNumScore", 6);
    world.load(heroScene(11, "", false));
    world.frames(1, 0.02);
    hero = &world.component<MyHero>("Hero");
    EXPECT_EQ(world.component<TextLabel>("Label").text, "6");
    EXPECT_TRUE(world.object("Layouts/Layout6").activeSelf());
    ASSERT_EQ(world.events().size(), 1u);
    EXPECT_EQ(world.events().back().text, "Level 6");
    EXPECT_EQ(world.engine.faultCount(), 0u);

    tap();
    tick(Vec2(500, 900));
    tick(Vec2(520, 900));
    EXPECT_NEAR(world.object("Hero").position().z, 2 * 10 * 0.02f, 1e-5f);
    EXPECT_FLOAT_EQ(world.component<FillImage>("Bar").fill, 0.0017f);
    EXPECT_FLOAT_EQ(hero->toDirect.x, 20 * 0.05f);  // worked out, with no body to apply it to
    tick(std::nullopt);
    EXPECT_NEAR(world.object("Hero").position().z, 3 * 10 * 0.02f, 1e-5f);
    EXPECT_EQ(
        faultsIn(world.traced()), std::vector<TracedFault>(3, TracedFault{"missing reference", "MyHero physics tick"}));
}

TEST_F(HeroRun, TheBarIsFullFromThe590thTickAfterTheTap)
{
    start();
    tap();
    FillImage& bar = world.component<FillImage>("Bar");
    for (int i = 1; i <= 589; ++i) tick(std::nullopt);
    EXPECT_LT(bar.fill, 1.0f);
    tick(std::nullopt);  // tick 590 shows 589 increments: 1.0013
    EXPECT_GE(bar.fill, 1.0f);
}

TEST_F(HeroRun, TheCameraClosesFourHundredthsOfTheGapPerTickAndNeverOvershoots)
{
    start();
    CameraScr& camera = world.component<CameraScr>("Camera");
    EXPECT_EQ(camera.offset, Vec3(0, 5, -10));
    world.object("Hero").setPosition({0, 0, 10});
    hero->speedHero = 0;
    tap();
    tick(std::nullopt);
    const Vec3 p = world.object("Camera").position();
    EXPECT_NEAR(p.z, -9.6f, 1e-4f);
    EXPECT_NEAR(p.y, 5.0f, 1e-5f);
    for (int i = 0; i < 400; ++i) {
        tick(std::nullopt);
        EXPECT_LE(world.object("Camera").position().z, 0.0f);
    }
    EXPECT_NEAR(world.object("Camera").position().z, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace escort::test
