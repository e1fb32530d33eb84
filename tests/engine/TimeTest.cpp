// Time: the scale multiplies game time; at 0 physics stops and waits hold while frame and late
// ticks go on with frame time 0.
#include <gtest/gtest.h>

#include "Probes.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

// Records the frame time each hook saw.
class Timekeeper final : public Behaviour {
public:
    std::vector<float> physicsTimes, frameTimes, lateTimes;
    std::vector<double> wakes;
    static void describe(TypeBuilder<Timekeeper>& t) { t.routine<&Timekeeper::Sleeper>("Sleeper"); }
    void onPhysicsTick() override { physicsTimes.push_back(engine().clock().frameTime()); }
    void onFrameTick() override { frameTimes.push_back(engine().clock().frameTime()); }
    void onLateTick() override { lateTimes.push_back(engine().clock().frameTime()); }
    Routine Sleeper()
    {
        co_await Wait{0.5f};
        // Reached only when the wait is over, so an empty list means that it still holds.
        wakes.push_back(engine().clock().now());
    }
};
const bool registered = registerComponent<Timekeeper>("Timekeeper");

class Time : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.load(R"({"objects": [{"name": "T", "components": [{"type": "Timekeeper"}]}]})");
        keeper = &world.component<Timekeeper>("T");
    }
    TestWorld world;
    Timekeeper* keeper = nullptr;
};

TEST_F(Time, PhysicsTicksSeeTheFixedStepAndFrameTicksTheScaledFrameTime)
{
    world.engine.clock().setScale(0.5f);
    // Each frame tick should see 0.05 x 0.5 = 0.025 s; the four together make 0.1 s of game time,
    // which is five physics steps of 0.02 s.
    world.frames(4, 0.05);
    for (float t : keeper->physicsTimes) EXPECT_FLOAT_EQ(t, 0.02f);
    EXPECT_EQ(keeper->physicsTimes.size(), 5u);  // 4 x 0.025 s of game time
    for (float t : keeper->frameTimes) EXPECT_FLOAT_EQ(t, 0.025f);
}

TEST_F(Time, AtScaleZeroNothingAdvancesButFrameAndLateTicksRunWithZero)
{
    world.frames(1);
    keeper->startRoutine("Sleeper");
    const double started = world.engine.clock().now();
    const std::size_t physicsBefore = keeper->physicsTimes.size();
    world.engine.clock().setScale(0.0f);
    keeper->frameTimes.clear();
    // Two real seconds are four times the wait, so a wait counted in real time would have ended
    // here.
    world.runFor(2.0);
    EXPECT_EQ(keeper->physicsTimes.size(), physicsBefore);
    EXPECT_TRUE(keeper->wakes.empty());
    ASSERT_EQ(keeper->frameTimes.size(), 120u);
    for (float t : keeper->frameTimes) EXPECT_EQ(t, 0.0f);
    // Not cleared with frameTimes, so it still holds the late tick of the frame run at scale 1;
    // hence a bound of one frame instead of zero.
    for (float t : keeper->lateTimes) EXPECT_LE(t, 1.0f / 60.0f);

    world.engine.clock().setScale(1.0f);
    // None of the 0.5 s has passed yet: 0.49 s must still hold the routine, and 0.02 s more must
    // wake it.
    world.runFor(0.49);
    EXPECT_TRUE(keeper->wakes.empty());
    world.runFor(0.02);
    ASSERT_EQ(keeper->wakes.size(), 1u);
    // Both ends are game time, so the frozen two seconds do not show; the wake may come up to a
    // frame late.
    EXPECT_NEAR(keeper->wakes[0] - started, 0.5, 1.0 / 60.0);
}

TEST_F(Time, ALongRealFrameCountsAsTheCap)
{
    world.engine.clock().setMaxFrameTime(0.1f);
    // The 2 s are cut to 0.1 s before the physics steps are counted: 0.1 / 0.02 = 5, not 100.
    world.frames(1, 2.0);
    EXPECT_FLOAT_EQ(keeper->frameTimes.back(), 0.1f);
    EXPECT_EQ(keeper->physicsTimes.size(), 5u);
}

}  // namespace
}  // namespace escort::test
