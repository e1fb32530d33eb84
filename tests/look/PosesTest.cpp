// How the people of the game move: run cycles, the ready stance before the start tap, the fall
// where a level is lost, smooth changes of state, the thug's bat, and which names they know.
#include <gtest/gtest.h>

#include "FigureShapes.h"
#include "engine/render/FigurePose.h"
#include "look/People.h"
#include "look/Poses.h"

namespace escort::test {
namespace {

using look::Person;
using render::FigurePose;
using render::figurePose;
using render::PoseInput;

// Leaves the previous state, the speed and the fall time at their defaults; tests that need those
// set them afterwards.
PoseInput input(std::string_view state, float time, Person kind = Person::Guard)
{
    PoseInput in;
    in.kind = int(kind);
    in.state = state;
    in.stateTime = time;
    return in;
}

// Sixteen samples, about 0.033 s apart, cover one cycle of about 0.526 s, close enough together to
// come near both ends of the swing.
TEST(Poses, ARunSwingsEachLegForwardAndBackOnceACycleAgainstTheOther)
{
    // "egle" runs 1.9 stride cycles a second.
    const float cycle = 1.0f / 1.9f;
    float mostForward = 0.0f, mostBack = 0.0f;
    for (int i = 0; i < 16; ++i) {
        const FigurePose p = figurePose(input("egle", cycle * float(i) / 16.0f));
        EXPECT_NEAR(p.legSwingLeft, -p.legSwingRight, 1e-4f);
        // Opposite signs give a product below zero; the small margin lets both limbs pass through
        // the middle.
        EXPECT_LT(p.armSwingLeft * p.legSwingLeft, 1e-3f) << "an arm swings against its leg";
        mostForward = std::max(mostForward, p.legSwingLeft);
        mostBack = std::min(mostBack, p.legSwingLeft);
    }
    EXPECT_GT(mostForward, 30.0f);
    EXPECT_LT(mostBack, -30.0f);
    // Compared from 0.1 s in, where the leg is not at the start of its cycle, so a whole period
    // has to match.
    const FigurePose start = figurePose(input("egle", 0.1f));
    const FigurePose aCycleLater = figurePose(input("egle", 0.1f + cycle));
    EXPECT_NEAR(start.legSwingLeft, aCycleLater.legSwingLeft, 1e-2f);
}

TEST(Poses, DeadIsAReadyStanceUntilTheLevelIsLostThenTheFigureLiesDown)
{
    // The hero hears "dead" before the start tap: he must stand ready, not lie there.
    const FigurePose ready = figurePose(input("dead", 3.0f, Person::Hero));
    // No fall time was given, so the state's name alone must not tip the figure, even after 3 s in
    // it.
    EXPECT_EQ(ready.fall, 0.0f);
    const Extent standing = extentOf(built("hero", ready));
    EXPECT_GT(standing.highest, 1.9f);
    EXPECT_NEAR(standing.lowest, 0.0f, 0.08f) << "feet on the ground";

    PoseInput lost = input("dead", 3.0f, Person::Hero);
    // Halfway through, the fall must have begun and not ended, which rules out a jump from
    // standing to lying.
    lost.fallTime = look::fallSeconds * 0.5f;
    const FigurePose falling = figurePose(lost);
    EXPECT_GT(falling.fall, 0.2f);
    EXPECT_LT(falling.fall, 1.0f);
    // Well past its length the fall must hold at 1 and not go on turning the figure.
    lost.fallTime = look::fallSeconds * 3.0f;
    const FigurePose fallen = figurePose(lost);
    EXPECT_NEAR(fallen.fall, 1.0f, 1e-5f);
    const Extent lying = extentOf(built("hero", fallen));
    EXPECT_LT(lying.highest, 0.9f);
    EXPECT_GT(lying.lowest, -0.15f) << "lying on the ground, not in it";
}

TEST(Poses, AStandingFigureRunsWhileItIsCarriedForwardAndStandsWhenItStops)
{
    // The runner's hero keeps his "dead" state while he runs: his legs follow his speed.
    PoseInput in = input("dead", 2.0f, Person::Hero);
    // The largest swing over a stride is kept, because a single sample could catch a running leg
    // as it passes the middle.
    float still = 0.0f, moving = 0.0f;
    for (int i = 0; i < 12; ++i) {
        in.strides = float(i) / 12.0f;
        // The same stride position is posed at both speeds, so the speed alone makes the
        // difference between standing and running.
        in.groundSpeed = 0.0f;
        still = std::max(still, std::abs(figurePose(in).legSwingLeft));
        in.groundSpeed = 8.0f;
        moving = std::max(moving, std::abs(figurePose(in).legSwingLeft));
    }
    EXPECT_LT(still, 1.0f);
    EXPECT_GT(moving, 30.0f);
}

TEST(Poses, AChangeOfStateBlendsFromTheOldPoseToTheNewOne)
{
    PoseInput in = input("dance", 0.0f);
    in.previousState = "egle";
    in.previousStateTime = 0.3f;
    const FigurePose before = figurePose(input("egle", 0.3f));
    // At time 0 in the new state the old one has the whole share, posed at the 0.3 s it had
    // reached.
    EXPECT_NEAR(figurePose(in).armRaiseLeft, before.armRaiseLeft, 1e-3f) << "the first frame is the old pose";

    in.stateTime = render::stateBlendSeconds * 0.5f;
    const float halfway = figurePose(in).armRaiseLeft;
    // Being 10 degrees clear of either end means the two poses must differ by more than 20, so the
    // blend is plain to see.
    EXPECT_GT(halfway, before.armRaiseLeft + 10.0f);
    EXPECT_LT(halfway, figurePose(input("dance", in.stateTime)).armRaiseLeft - 10.0f);

    // Past the blend time the previous state must leave no trace, although it is still set in the
    // input.
    in.stateTime = render::stateBlendSeconds * 1.5f;
    EXPECT_NEAR(figurePose(in).armRaiseLeft, figurePose(input("dance", in.stateTime)).armRaiseLeft, 1e-4f);
}

TEST(Poses, TheThugsSwingRaisesTheBatOverHisHeadAndBringsItDown)
{
    // Each starts at the far end of the range, so the first sample replaces both.
    float highest = -180.0f, lowest = 180.0f;
    // Samples run from 0 to 1.17 s, and the highest and lowest arm angles among them are kept.
    for (int i = 0; i < 40; ++i) {
        const float arm = figurePose(input("bita", float(i) * 0.03f, Person::Thug)).armSwingRight;
        highest = std::max(highest, arm);
        lowest = std::min(lowest, arm);
    }
    EXPECT_GT(highest, 140.0f);
    EXPECT_LT(lowest, 0.0f);
}

TEST(Poses, NamesOfFiguresAndStatesWeDoNotKnowStandAsStickmen)
{
    const render::FigureLooks& looks = render::FigureLooks::instance();
    EXPECT_EQ(looks.named("hero").kind, int(Person::Hero));
    EXPECT_EQ(looks.named("thug").kind, int(Person::Thug));
    // Names are matched by case, so "Hero" is not "hero" and falls back to the stickman.
    EXPECT_EQ(looks.named("Hero").kind, int(Person::Stickman));
    EXPECT_EQ(looks.named("").kind, int(Person::Stickman)) << "a renderer that names no figure";
    const FigurePose idle = figurePose(input("idle", 1.0f));
    const FigurePose unknown = figurePose(input("somersault", 1.0f));
    // An unknown state must give the idle pose at the same time, not a fall or an error.
    EXPECT_EQ(unknown.legSwingLeft, idle.legSwingLeft);
    EXPECT_EQ(unknown.fall, 0.0f);
}

}  // namespace
}  // namespace escort::test
