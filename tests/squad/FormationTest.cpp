// Formation motion: every guard in the roster runs to the place of its slot and turns to face
// EndRotation, every frame, also while the level stands still.
#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

#include "squad/SquadScene.h"

namespace escort::test {
namespace {

constexpr bool kFirst = true;
constexpr bool kSecond = false;

// The dot product of two unit quaternions is the cosine of half the angle between them: 90 degrees
// apart gives about 0.707, whose arc cosine is 45, doubled to 90. The absolute value is there
// because q and -q are the same rotation, and the cap at 1 keeps rounding from handing acos a
// value it answers with NaN.
float degreesBetween(Quat a, Quat b)
{
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

TEST(Formation, EverySlotHasItsOwnPlace)
{
    SquadWorld squad;
    for (const bool first : {kFirst, kSecond})
        for (int slot = 0; slot < 12; ++slot)
            EXPECT_EQ(squad.squad->place(first, slot)->name(), placeField(first, slot)) << first << " " << slot;
}

TEST(Formation, OneGuardRunsToItsPlaceAtItsSpeedAndStopsExactlyOnIt)
{
    // At speed 10 a frame of 0.25 s covers 2.5 units, so the guard goes from z = -7.5 to -5, then
    // -2.5, then 0.
    SquadWorld squad("", 10.0f);
    SceneObject& standing = squad.recruitAt({3, 0, 0});  // not recruited: stays where it is
    SceneObject& g = squad.recruitAt({1, 0, -7.5f});
    meet(squad.world.object("Squad"), g);
    squad.world.frames(1, 0.25);
    EXPECT_NEAR(g.position().z, -5.0f, 1e-5f);
    squad.world.frames(1, 0.25);
    EXPECT_NEAR(g.position().z, -2.5f, 1e-5f);
    // One of these four frames is enough to arrive; the other three would show an overshoot.
    squad.world.frames(4, 0.25);
    EXPECT_EQ(g.position(), Vec3(1, 0, 0));  // EndPoint1, exactly, and no further
    EXPECT_EQ(standing.position(), Vec3(3, 0, 0));
    EXPECT_EQ(g.component<Animator>().triggers().count("egle"), 6u);  // also once it stands on its place
}

TEST(Formation, AfterALossTheGuardsBehindRunToTheirNewPlaces)
{
    // Speed 100 over a 0.5 s frame reaches 50 units, more than any distance here, so a single
    // frame puts everyone in place.
    SquadWorld squad("", 100.0f);
    std::vector<SceneObject*> column1;
    for (int i = 0; i < 10; ++i) {
        SceneObject& r = squad.recruit();
        // Equal columns fill the first one, so even recruits land there and column1[i] starts in
        // slot i.
        if (i % 2 == 0) column1.push_back(&r);
    }
    squad.world.frames(1, 0.5);  // everyone on its place
    SceneObject& fifthOfColumn2 = *squad.guard(kSecond, 4);
    EXPECT_EQ(fifthOfColumn2.position(), squad.world.object("Places/EndPoint2_9").position());
    EXPECT_EQ(column1[4]->position(), squad.world.object("Places/EndPoint2_1").position());

    SceneObject& wall = thing(squad.world.engine, "proig");
    squad.hit(kFirst, 0, wall);
    const Vec3 lostAt = column1[0]->position();
    squad.world.frames(1, 0.5);
    // Slot 1 has become slot 0, and below, slot 4 has become slot 3, which crosses from the
    // EndPoint2_ names back to EndPoint4.
    EXPECT_EQ(column1[1]->position(), squad.world.object("Places/EndPoint1").position());
    EXPECT_EQ(column1[4]->position(), squad.world.object("Places/EndPoint4").position());
    EXPECT_EQ(column1[0]->position(), lostAt);  // the lost guard stays behind
}

TEST(Formation, GuardsTurnTowardsEndRotationByFiveTimesTheFrameTime)
{
    struct Case {
        double frameTime;
        float degreesLeft;  // of the 90 to turn
    };
    // The share of the turn made is 5 times the frame time: 0.1 s gives 0.5 and leaves 45 degrees,
    // 0.2 s gives exactly 1, and 0.3 s gives 1.5, which must stop at the target instead of
    // swinging past it.
    for (const Case c : {Case{0.1, 45.0f}, Case{0.2, 0.0f}, Case{0.3, 0.0f}}) {
        SquadWorld squad;
        SceneObject& g = squad.recruitAt({1, 0, 0});  // already on EndPoint1: only turns
        meet(squad.world.object("Squad"), g);
        squad.world.object("Facing").setPosition({101, 0, 0});  // due right of the guard
        squad.world.frames(1, c.frameTime);
        const Quat facingRight = rotationFromEuler({0, 90, 0});
        EXPECT_NEAR(degreesBetween(g.rotation(), facingRight), c.degreesLeft, 0.01f) << c.frameTime;
        // Together with the check above, the angles to start and target add up to 90, so the guard
        // turned along the direct arc.
        EXPECT_NEAR(degreesBetween(g.rotation(), kNoRotation), 90.0f - c.degreesLeft, 0.01f) << c.frameTime;
    }
}

TEST(Formation, AtTimeScaleZeroNobodyMovesOrTurnsButTheRunTriggerStillFires)
{
    SquadWorld squad;
    SceneObject& g = squad.recruitAt({4, 0, -9});
    // Away from its place and, with the facing point moved to the left, not facing it either, so a
    // step or a turn would show.
    meet(squad.world.object("Squad"), g);
    squad.world.object("Facing").setPosition({-50, 0, 0});
    squad.world.engine.clock().setScale(0.0f);
    squad.world.frames(5, 0.1);
    EXPECT_EQ(g.position(), Vec3(4, 0, -9));
    EXPECT_EQ(g.rotation(), kNoRotation);
    EXPECT_EQ(g.component<Animator>().triggers().count("egle"), 5u);
}

TEST(Formation, AGuardStandingOnTheFacingPointKeepsItsRotation)
{
    SquadWorld squad;
    SceneObject& g = squad.recruitAt({1, 0, 0});
    // A rotation other than the default, so that a reset to no rotation would be noticed.
    g.setRotation(rotationFromEuler({0, 30, 0}));
    meet(squad.world.object("Squad"), g);
    // Guard and facing point coincide, so the direction between them has zero length and gives no
    // heading.
    squad.world.object("Facing").setPosition({1, 0, 0});
    squad.world.frames(2, 0.2);
    EXPECT_LT(degreesBetween(g.rotation(), rotationFromEuler({0, 30, 0})), 0.01f);
    EXPECT_EQ(squad.world.engine.faultCount(), 0u);
}

}  // namespace
}  // namespace escort::test
