// How the people of the game move: run cycles, the ready stance before the start tap, the fall
// where a level is lost, smooth changes of state, and the pieces they are built of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/FigureModel.h"
#include "engine/render/FigurePose.h"
#include "engine/render/MeshGeometry.h"

namespace escort::render {
namespace {

// Checks motion in two stages: figurePose turns a PoseInput into angles, and buildFigure turns
// those into pieces whose heights extentOf can measure. input() sets only kind, state and time,
// and a test adds a fall, a speed or a previous state where it needs one. Cyclic motions are
// sampled at many moments and judged by their extremes, because a single moment may catch a limb
// passing through the middle. The later tests of building alone use a default FigurePose.
PoseInput input(std::string_view state, float time, FigureKind kind = FigureKind::Guard)
{
    PoseInput in;
    in.kind = kind;
    in.state = state;
    in.stateTime = time;
    return in;
}

// Starts inside out, so the first piece sets both ends. With no pieces it stays that way, and the
// checks that a figure reaches high enough fail.
struct Extent {
    float lowest = std::numeric_limits<float>::max();
    float highest = std::numeric_limits<float>::lowest();
};

// How high the figure's pieces reach, measured at their centres and sizes.
Extent extentOf(const std::vector<MeshInstance>& pieces)
{
    Extent e;
    for (const MeshInstance& p : pieces) {
        const glm::vec3 half = meshHalfExtents(p.kind);
        float reach = 0.0f;
        // Adds up how much each local axis contributes to height, which gives the half height of
        // the turned box around the piece. With half sizes 0.1, 0.5, 0.1 an upright piece reaches
        // 0.5; turned 90 degrees about z it reaches 0.1.
        for (int axis = 0; axis < 3; ++axis) reach += std::abs(p.model[axis].y) * half[axis];
        e.lowest = std::min(e.lowest, p.model[3].y - reach);
        e.highest = std::max(e.highest, p.model[3].y + reach);
    }
    return e;
}

std::vector<MeshInstance> built(FigureKind kind, const FigurePose& pose, const glm::mat4& world = glm::mat4(1.0f))
{
    std::vector<MeshInstance> pieces;
    buildFigure(kind, {0.2f, 0.5f, 1.0f, 1.0f}, pose, world, pieces);
    return pieces;
}

TEST(FigurePose, ARunSwingsEachLegForwardAndBackOnceACycleAgainstTheOther)
{
    // "egle" runs 1.9 stride cycles a second.
    const float cycle = 1.0f / 1.9f;
    float mostForward = 0.0f, mostBack = 0.0f;
    // Sixteen even steps cover one cycle of about 0.53 s without repeating its start, so both
    // extremes of the swing are met closely.
    for (int i = 0; i < 16; ++i) {
        const FigurePose p = figurePose(input("egle", cycle * float(i) / 16.0f));
        EXPECT_NEAR(p.legSwingLeft, -p.legSwingRight, 1e-4f);
        // Opposite signs make the product negative. The small margin lets both swings be near zero
        // as they cross the middle.
        EXPECT_LT(p.armSwingLeft * p.legSwingLeft, 1e-3f) << "an arm swings against its leg";
        mostForward = std::max(mostForward, p.legSwingLeft);
        mostBack = std::min(mostBack, p.legSwingLeft);
    }
    EXPECT_GT(mostForward, 30.0f);
    EXPECT_LT(mostBack, -30.0f);
    const FigurePose start = figurePose(input("egle", 0.1f));
    const FigurePose aCycleLater = figurePose(input("egle", 0.1f + cycle));
    // Looser than the checks above, since a small rounding error in the time becomes a larger one
    // in degrees.
    EXPECT_NEAR(start.legSwingLeft, aCycleLater.legSwingLeft, 1e-2f);
}

TEST(FigurePose, DeadIsAReadyStanceUntilTheLevelIsLostThenTheFigureLiesDown)
{
    // The hero hears "dead" before the start tap: he must stand ready, not lie there.
    const FigurePose ready = figurePose(input("dead", 3.0f, FigureKind::Hero));
    EXPECT_EQ(ready.fall, 0.0f);
    const Extent standing = extentOf(built(FigureKind::Hero, ready));
    EXPECT_GT(standing.highest, 1.9f);
    EXPECT_NEAR(standing.lowest, 0.0f, 0.08f) << "feet on the ground";

    PoseInput lost = input("dead", 3.0f, FigureKind::Hero);
    // The state and its time stay as they were; fallTime alone turns the ready stance into a fall.
    lost.fallTime = fallSeconds * 0.5f;
    const FigurePose falling = figurePose(lost);
    EXPECT_GT(falling.fall, 0.2f);
    EXPECT_LT(falling.fall, 1.0f);
    // Long after the fall has ended the value must rest at 1 and not go on growing with the time.
    lost.fallTime = fallSeconds * 3.0f;
    const FigurePose fallen = figurePose(lost);
    EXPECT_NEAR(fallen.fall, 1.0f, 1e-5f);
    const Extent lying = extentOf(built(FigureKind::Hero, fallen));
    EXPECT_LT(lying.highest, 0.9f);
    EXPECT_GT(lying.lowest, -0.15f) << "lying on the ground, not in it";
}

TEST(FigurePose, AStandingFigureRunsWhileItIsCarriedForwardAndStandsWhenItStops)
{
    // The runner's hero keeps his "dead" state while he runs: his legs follow his speed.
    PoseInput in = input("dead", 2.0f, FigureKind::Hero);
    // Keeps the largest swing over a whole stride, because even a running leg passes through zero.
    float still = 0.0f, moving = 0.0f;
    for (int i = 0; i < 12; ++i) {
        // Both speeds get the same stride position, so any difference in the legs comes from
        // groundSpeed alone.
        in.strides = float(i) / 12.0f;
        in.groundSpeed = 0.0f;
        still = std::max(still, std::abs(figurePose(in).legSwingLeft));
        in.groundSpeed = 8.0f;
        moving = std::max(moving, std::abs(figurePose(in).legSwingLeft));
    }
    EXPECT_LT(still, 1.0f);
    EXPECT_GT(moving, 30.0f);
}

TEST(FigurePose, AChangeOfStateBlendsFromTheOldPoseToTheNewOne)
{
    PoseInput in = input("dance", 0.0f);
    in.previousState = "egle";
    // The same 0.3 as in the pose it is compared with: the old state is posed at its own time,
    // separate from stateTime.
    in.previousStateTime = 0.3f;
    const FigurePose before = figurePose(input("egle", 0.3f));
    EXPECT_NEAR(figurePose(in).armRaiseLeft, before.armRaiseLeft, 1e-3f) << "the first frame is the old pose";

    in.stateTime = stateBlendSeconds * 0.5f;
    const float halfway = figurePose(in).armRaiseLeft;
    EXPECT_GT(halfway, before.armRaiseLeft + 10.0f);
    // With the line above, this asks for 10 degrees of distance from either end, so it can hold
    // only if the dance raises the arm more than 20 degrees above the run.
    EXPECT_LT(halfway, figurePose(input("dance", in.stateTime)).armRaiseLeft - 10.0f);

    // The previous state is still set here, but past stateBlendSeconds it must have no influence.
    in.stateTime = stateBlendSeconds * 1.5f;
    EXPECT_NEAR(figurePose(in).armRaiseLeft, figurePose(input("dance", in.stateTime)).armRaiseLeft, 1e-4f);
}

TEST(FigurePose, TheThugsSwingRaisesTheBatOverHisHeadAndBringsItDown)
{
    // Both start at the far end of the range, so the first sample replaces them. The samples run
    // from 0 to 39 * 0.03 = 1.17 s.
    float highest = -180.0f, lowest = 180.0f;
    for (int i = 0; i < 40; ++i) {
        const float arm = figurePose(input("bita", float(i) * 0.03f, FigureKind::Thug)).armSwingRight;
        highest = std::max(highest, arm);
        lowest = std::min(lowest, arm);
    }
    EXPECT_GT(highest, 140.0f);
    EXPECT_LT(lowest, 0.0f);
}

TEST(FigurePose, NamesOfFiguresAndStatesWeDoNotKnowStandAsStickmen)
{
    EXPECT_EQ(figureKindNamed("hero"), FigureKind::Hero);
    EXPECT_EQ(figureKindNamed("thug"), FigureKind::Thug);
    // Matching is case-sensitive, and a name that does not match gives a stickman, not an error.
    EXPECT_EQ(figureKindNamed("Hero"), FigureKind::Stickman);
    const FigurePose idle = figurePose(input("idle", 1.0f));
    // Taken at the same time as the idle pose, so the two can be compared exactly.
    const FigurePose unknown = figurePose(input("somersault", 1.0f));
    EXPECT_EQ(unknown.legSwingLeft, idle.legSwingLeft);
    EXPECT_EQ(unknown.fall, 0.0f);
}

TEST(FigureModel, EveryKindKeepsOneSmallSetOfPiecesWhateverItsPose)
{
    for (const FigureKind kind :
        {FigureKind::Hero, FigureKind::Guard, FigureKind::Thug, FigureKind::Shooter, FigureKind::Stickman}) {
        // The idle count is the yardstick for the other states: a pose may move pieces but not add
        // or drop any, and maxFigurePieces bounds them all.
        const std::size_t standing = built(kind, figurePose(input("idle", 0.0f, kind))).size();
        EXPECT_GE(standing, 6u) << "body, head, two arms, two legs";
        EXPECT_LE(standing, maxFigurePieces);
        for (const char* state : {"egle", "dance", "bita"})
            EXPECT_EQ(built(kind, figurePose(input(state, 0.37f, kind))).size(), standing) << state;
    }
}

TEST(FigureModel, TheFigureStandsWhereItsObjectIsTurnedAndScaledWithIt)
{
    const glm::mat4 world = glm::scale(glm::translate(glm::mat4(1.0f), {5.0f, 0.0f, 20.0f}), glm::vec3(2.0f));
    const std::vector<MeshInstance> pieces = built(FigureKind::Guard, FigurePose{}, world);
    const Extent e = extentOf(pieces);
    // Twice the 1.9 that the standing hero has to exceed, since the object is scaled by 2.
    EXPECT_GT(e.highest, 3.8f);
    for (const MeshInstance& p : pieces) {
        // The 1.2 is measured in the world; at scale 2 it allows centres 0.6 from the axis in the
        // figure's own space.
        EXPECT_NEAR(p.model[3].x, 5.0f, 1.2f);
        EXPECT_NEAR(p.model[3].z, 20.0f, 1.2f);
    }
}

TEST(FigureModel, ALooseRagdollPartIsDrawnWhereItsBodyIsAndTheRestAsPosed)
{
    const glm::mat4 head = glm::translate(glm::mat4(1.0f), {3.0f, 0.2f, -1.0f});
    RagdollPlacement ragdoll;
    ragdoll.parts[std::size_t(FigurePart::Head)] = &head;
    std::vector<MeshInstance> loose, posed;
    buildFigure(FigureKind::Stickman, {1, 1, 1, 1}, FigurePose{}, glm::mat4(1.0f), loose, nullptr, &ragdoll);
    buildFigure(FigureKind::Stickman, {1, 1, 1, 1}, FigurePose{}, glm::mat4(1.0f), posed);
    ASSERT_EQ(loose.size(), posed.size());
    int moved = 0;
    for (std::size_t i = 0; i < loose.size(); ++i) {
        // Finds the loose pieces by what changed instead of by index, because a kind may build
        // several pieces for one part. It relies on posed pieces coming out exactly equal in both
        // builds.
        if (loose[i].model == posed[i].model) continue;
        ++moved;
        EXPECT_NEAR(loose[i].model[3].x, 3.0f, 1e-5f);
        EXPECT_NEAR(loose[i].model[3].y, 0.2f, 1e-5f);
    }
    EXPECT_EQ(moved, 1) << "a stickman's head is one piece";
}

TEST(FigureModel, OneSoftFootprintForTheWholeFigureAndNoneWhenItIsSeeThrough)
{
    std::vector<MeshInstance> pieces, shadows;
    buildFigure(FigureKind::Hero, {1, 1, 1, 1}, FigurePose{}, glm::mat4(1.0f), pieces, &shadows);
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_TRUE(shadows[0].castsShadow);
    for (const MeshInstance& p : pieces) EXPECT_FALSE(p.castsShadow);

    // Both lists are emptied so that the checks below speak only of the second figure, whose alpha
    // is 0.
    pieces.clear();
    shadows.clear();
    buildFigure(FigureKind::Hero, {1, 1, 1, 0}, FigurePose{}, glm::mat4(1.0f), pieces, &shadows);
    EXPECT_TRUE(pieces.empty());
    EXPECT_TRUE(shadows.empty());
}

}  // namespace
}  // namespace escort::render
