// The scale animator pops items in with an overshoot, shrinks them away and pulses them; the
// spinner turns items a fixed amount per frame; the finish light hands its shrink to the shower.
#include <gtest/gtest.h>

#include <vector>

#include "ResultWorld.h"
#include "results/FINISH_ANGLE.h"
#include "results/FINISH_SIZE.h"
#include "results/LightScript.h"

namespace escort::test {
namespace {

std::string itemScene(const std::string& sizeFields, const std::string& scale = "2")
{
    return R"({"objects": [{"name": "Item", "scale": )" + scale + R"(, "components": [{"type": "FINISH_SIZE")" +
        (sizeFields.empty() ? "" : ", " + sizeFields) + "}]}]}";
}

// The item's x scale after each of `count` frames of 0.01 s.
std::vector<float> xScales(ResultWorld& world, int count)
{
    std::vector<float> xs;
    for (int i = 0; i < count; ++i) {
        world.step();
        xs.push_back(world.object("Item").localScale().x);
    }
    return xs;
}

TEST(ScaleAnimator, AppearGrowsFromZeroInStepsOfATenthOvershootsTo1Point2AndSettles)
{
    ResultWorld world;
    world.load(itemScene(""));
    const std::vector<float> xs = xScales(world, 40);
    // Steps at 0, 0.02, ... 0.26 s: frame k ends at (k + 1) × 0.01 s.
    EXPECT_NEAR(xs[0], 0.2f, 1e-5f);  // one step of 2 / 10 from zero
    EXPECT_NEAR(xs[2], 0.4f, 1e-5f);
    EXPECT_NEAR(xs[21], 2.4f, 1e-5f);  // twelfth step, 0.22 s
    EXPECT_NEAR(xs[23], 2.2f, 1e-5f);
    EXPECT_NEAR(xs[25], 2.0f, 1e-5f);  // fourteenth step, 0.26 s
    EXPECT_NEAR(*std::max_element(xs.begin(), xs.end()), 2.4f, 1e-5f);
    EXPECT_NEAR(xs.back(), 2.0f, 1e-5f);
    const FINISH_SIZE& size = world.component<FINISH_SIZE>("Item");
    EXPECT_FALSE(size.appear);
    EXPECT_EQ(size.x, 2.0f);
    EXPECT_EQ(ResultWorld::field(size, "stop_pulse"), false);
}

TEST(ScaleAnimator, AnAxisLeftOutKeepsItsScaleAndItsStepSize)
{
    ResultWorld world;
    world.load(itemScene(R"("appear_z": false, "sizer_z": 7)", "[2, 4, 3]"));
    for (int i = 0; i < 30; ++i) {
        world.step();
        EXPECT_EQ(world.object("Item").localScale().z, 3.0f);
    }
    EXPECT_NEAR(world.object("Item").localScale().x, 2.0f, 1e-5f);
    EXPECT_NEAR(world.object("Item").localScale().y, 4.0f, 1e-5f);
    EXPECT_EQ(ResultWorld::field(world.component<FINISH_SIZE>("Item"), "sizer_z"), 7.0f);
}

TEST(ScaleAnimator, WithoutExtraStepsThereIsNoOvershootAndTheLastGrowthStepFreesThePulse)
{
    ResultWorld world;
    world.load(itemScene(R"("extra_steps": 0, "pulse": true)"));
    const std::vector<float> xs = xScales(world, 19);
    EXPECT_NEAR(*std::max_element(xs.begin(), xs.begin() + 18), 2.0f, 1e-5f);
    EXPECT_NEAR(xs[17], 2.0f, 1e-5f);  // the tenth step, at 0.18 s
    // The pulse takes its first step at the next frame tick.
    EXPECT_NEAR(xs[18], 2.0f * 1.005f, 1e-5f);
}

TEST(ScaleAnimator, ThePulseIsATriangleWaveOfFourtyFramesAboutTheRestScale)
{
    ResultWorld world;
    world.load(itemScene(R"("appear": false, "pulse": true, "z_pulse": false)"));
    const std::vector<float> xs = xScales(world, 81);
    for (int frame = 0; frame < 81; ++frame) {
        // Frame 0 is the first step up: +1, ... +10 at frame 9, down to -10 at 29, up again.
        const int k = frame + 1;
        const int phase = k % 40;
        const int steps = phase <= 10 ? phase : phase <= 30 ? 20 - phase : phase - 40;
        EXPECT_NEAR(xs[frame], 2.0f + steps * 0.01f, 1e-4f) << "frame " << frame;
    }
    EXPECT_EQ(world.object("Item").localScale().z, 2.0f);
}

TEST(ScaleAnimator, APulsingItemThatAppearsStartsItsPulseWhenTheAppearEnds)
{
    ResultWorld world;
    world.load(itemScene(R"("pulse": true)"));
    const std::vector<float> xs = xScales(world, 28);
    EXPECT_NEAR(xs[25], 2.0f, 1e-5f);
    EXPECT_NEAR(xs[26], 2.01f, 1e-5f);
    EXPECT_NEAR(xs[27], 2.02f, 1e-5f);
}

TEST(ScaleAnimator, DisappearStopsThePulseWhereItIsShrinksToZeroAndDestroysAtItsLastStep)
{
    ResultWorld world;
    world.load(itemScene(R"("appear": false, "pulse": true)"));
    world.step(5);
    const float pulsed = world.object("Item").localScale().x;
    EXPECT_NEAR(pulsed, 2.05f, 1e-5f);
    world.component<FINISH_SIZE>("Item").disappear = true;
    // That frame's tick pulses once more, then starts the shrink: a tenth of that scale goes
    // at once, and the pulse takes no further step.
    world.step();
    const float from = pulsed + 0.01f;
    EXPECT_NEAR(world.object("Item").localScale().x, from * 0.9f, 1e-5f);
    world.step(17);  // 0.17 s after the start: nine steps taken
    ASSERT_TRUE(world.exists("Item"));
    EXPECT_NEAR(world.object("Item").localScale().x, from * 0.1f, 1e-5f);
    world.step();  // the tenth step, at 0.18 s, destroys it
    EXPECT_FALSE(world.exists("Item"));
}

TEST(ScaleAnimator, WithoutDestroyTheItemStaysAtZeroAliveWithItsPulseStopped)
{
    ResultWorld world;
    world.load(itemScene(R"("appear": false, "pulse": true, "destroy": false, "disappear": true)"));
    world.runFor(1.0);
    ASSERT_TRUE(world.exists("Item"));
    const Vec3 s = world.object("Item").localScale();
    EXPECT_NEAR(s.x, 0.0f, 1e-5f);
    EXPECT_NEAR(s.z, 0.0f, 1e-5f);
    EXPECT_EQ(ResultWorld::field(world.component<FINISH_SIZE>("Item"), "stop_pulse"), true);
}

TEST(ScaleAnimator, AtTimeScaleZeroThePulseAndTheSpinnerGoOnWhileAppearWaits)
{
    ResultWorld world;
    world.load(R"({"objects": [
        {"name": "Item", "scale": 2, "components": [{"type": "FINISH_SIZE", "appear": false, "pulse": true}]},
        {"name": "Popping", "scale": 2, "components": [{"type": "FINISH_SIZE"}]},
        {"name": "Rays", "components": [{"type": "FINISH_ANGLE", "z_speed": 3}]}]})");
    world.engine.clock().setScale(0.0f);
    world.step(10);
    EXPECT_NEAR(world.object("Item").localScale().x, 2.1f, 1e-5f);
    EXPECT_NEAR(world.object("Rays").localEulerAngles().z, 30.0f, 1e-3f);
    // The first appear step is due at once; the second waits for time to run.
    EXPECT_NEAR(world.object("Popping").localScale().x, 0.2f, 1e-5f);
    world.engine.clock().setScale(1.0f);
    world.step(30);
    EXPECT_NEAR(world.object("Popping").localScale().x, 2.0f, 1e-5f);
}

TEST(Spinner, TurnsAFixedAmountPerFrameWhateverTheFrameRateAndNeverWraps)
{
    for (const auto& [fps, degreesPerSecond] : {std::pair{60, 120.0f}, {30, 60.0f}}) {
        ResultWorld world;
        world.load(R"({"objects": [{"name": "Rays", "rotation": [0, 10, 0],
                         "components": [{"type": "FINISH_ANGLE", "y_speed": 2}]}]})");
        world.frames(fps, 1.0 / fps);
        const FINISH_ANGLE& spinner = world.component<FINISH_ANGLE>("Rays");
        EXPECT_NEAR(ResultWorld::field(spinner, "y_angle").get<float>(), 10.0f + degreesPerSecond, 1e-3f) << fps;
        world.frames(2 * fps, 1.0 / fps);
        EXPECT_NEAR(ResultWorld::field(spinner, "y_angle").get<float>(), 10.0f + 3 * degreesPerSecond, 1e-3f);
        EXPECT_NEAR(world.object("Rays").localRotation().y,
            rotationFromEuler(Vec3(0, 10.0f + 3 * degreesPerSecond, 0)).y, 1e-5f);
    }
}

TEST(FinishLight, PublishesItselfAndDESStartsItsShrinkAtTheNextFrameTick)
{
    ResultWorld world;
    world.load(R"({"objects": [
        {"name": "Light", "components": [{"type": "FINISH_SIZE", "appear": false}, {"type": "LightScript"}]},
        {"name": "Bare", "active": false, "components": [{"type": "LightScript"}]}]})");
    world.step();
    EXPECT_EQ(LightScript::me.get(), &world.object("Light"));
    world.component<LightScript>("Light").DES();
    EXPECT_TRUE(world.component<FINISH_SIZE>("Light").disappear);
    world.runFor(0.2);
    EXPECT_FALSE(world.exists("Light"));
    // The last light to start is the one kept, and it stays kept once that light is gone.
    world.object("Bare").setActive(true);
    world.step();
    EXPECT_EQ(LightScript::me.get(), &world.object("Bare"));
    EXPECT_THROW(world.component<LightScript>("Bare").DES(), Fault);
}

TEST(ScaleAnimator, StepCountsBelowOneFinishAtOnceInsteadOfDividingByZero)
{
    ResultWorld world;
    world.load(R"({"objects": [
        {"name": "NoGrowth", "scale": 2, "components": [{"type": "FINISH_SIZE", "appear_steps": 0, "pulse": true, "pulse_steps": 0}]},
        {"name": "Cancelled", "scale": 2, "components": [{"type": "FINISH_SIZE", "appear_steps": 1, "extra_steps": -1}]},
        {"name": "NoShrink", "scale": 2, "components": [{"type": "FINISH_SIZE", "appear": false, "disappear": true, "disappear_steps": 0, "destroy": false}]},
        {"name": "Gone", "scale": 2, "components": [{"type": "FINISH_SIZE", "appear": false, "disappear": true, "disappear_steps": -3}]}]})");
    world.step(5);
    EXPECT_EQ(world.object("NoGrowth").localScale(), Vec3(2.0f));
    EXPECT_FALSE(world.component<FINISH_SIZE>("NoGrowth").appear);
    EXPECT_EQ(world.object("Cancelled").localScale(), Vec3(2.0f));
    EXPECT_EQ(world.object("NoShrink").localScale(), Vec3(0.0f));
    EXPECT_FALSE(world.exists("Gone"));
}

}  // namespace
}  // namespace escort::test
