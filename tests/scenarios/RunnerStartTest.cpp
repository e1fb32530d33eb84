// The runner scene from the start tap: still until "Start" is tapped, then running forward at
// the hero's speed, steered by a drag, held at the side limit, the camera easing after him.
#include <gtest/gtest.h>

#include "engine/app/HeadlessRun.h"
#include "run/MyHero.h"
#include "support/RunEscort.h"

namespace escort::test {
namespace {

TEST(RunnerStart, StillUntilTheTapThenRunningSteeredAndHeldAtTheRightLimit)
{
    const auto data = freshFolder("runner-start");
    RunOptions options;
    options.scene = "runner";
    options.data = data;
    std::istringstream script(R"({"t": 1.0, "tap": "Start"}
{"t": 1.5, "press": [540, 1500]}
{"t": 1.6, "move": [700, 1500]}
{"t": 1.7, "move": [900, 1500]}
{"t": 1.8, "move": [1060, 1500]}
{"t": 2.2, "release": true})");
    options.input = parseInputScript(script, "script");
    HeadlessRun run(options);
    SceneObject& hero = *run.engine().findNamed("Hero");
    SceneObject& camera = *run.engine().findNamed("Camera");
    const Vec3 heroStart = hero.position();
    const Vec3 cameraStart = camera.position();

    run.runFor(0.98);
    EXPECT_EQ(hero.position(), heroStart);  // nothing moves before the tap
    EXPECT_EQ(camera.position(), cameraStart);

    run.runFor(0.5);  // the tap at 1.0 s, running since
    const MyHero& runner = hero.component<MyHero>();
    const float ran = hero.position().z - heroStart.z;
    EXPECT_NEAR(ran, runner.speedHero * 0.48f, runner.speedHero * 0.03f);
    EXPECT_EQ(hero.position().x, heroStart.x);

    run.runFor(1.0);  // the drag to the right and beyond the right limit
    EXPECT_FLOAT_EQ(hero.position().x, runner.wallDistRight);
    EXPECT_GT(camera.position().z, cameraStart.z + ran);  // easing after the hero
    EXPECT_LT(camera.position().z - hero.position().z, cameraStart.z - heroStart.z + 1e-3f);

    const auto events = run.analytics().outbox().events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].status, ProgressionStatus::Start);
    EXPECT_EQ(events[0].text, "Level 1");
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace escort::test
