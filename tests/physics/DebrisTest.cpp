// Debris bodies: they tip over where other bodies would stand, come to rest, are then set down
// (asleep, fixed) and are stirred up again by whatever should move them: the game, a floor moved
// from under them, a hard knock, the piece they lie on moving away.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PhysicsScene.h"

namespace escort::physics {
namespace {

using namespace scene;

constexpr BodySettings kDebris{.debris = true};
constexpr float kPieceRadius = 0.25f;
constexpr float kPieceHeight = 1.0f;

Thing addPiece(PhysicsWorld& world, UserId user, const Pose& pose, BodySettings settings = kDebris)
{
    return addThing(world, user, capsule(kPieceRadius, kPieceHeight, 1), pose, settings);
}

float upright(const Pose& pose)
{
    return std::abs((pose.rotation * glm::vec3(0, 1, 0)).y);
}

// A capsule stood on its end, leaning 15 degrees: the rough surface of ordinary bodies holds it
// there; debris tips over and lies on its side.
TEST(Debris, ACapsuleOnItsEndTipsOverWhereAnOrdinaryBodyWouldStand)
{
    for (const bool debris : {false, true}) {
        SCOPED_TRACE(debris ? "debris" : "ordinary");
        PhysicsWorld world;
        addFloor(world, 1);
        const Thing piece = addPiece(world, 2, at({0, 0.5f, 0}, turn(15, {1, 0, 0})), {.debris = debris});
        run(world, 180);
        const Pose rest = world.bodyPose(piece.body);
        if (debris) {
            EXPECT_LT(upright(rest), 0.1f);
            EXPECT_NEAR(rest.position.y, kPieceRadius, 0.02f);
        } else {
            EXPECT_GT(upright(rest), 0.9f);
        }
    }
}

// At rest a moment, a piece is asleep where it lies; the game's velocity, teleport or a switch of
// its gravity each set it moving again.
TEST(Debris, APieceAtRestSleepsUntilTheGameMovesIt)
{
    struct Stir {
        std::string name;
        void (*apply)(PhysicsWorld&, BodyId);
        glm::vec3 (*expectAfter)(const Pose& before, const Pose& after);
    };
    const Stir stirs[] = {
        {"a velocity",
            [](PhysicsWorld& w, BodyId b) {
                w.setVelocity(b, {3, 0, 0});
            },
            [](const Pose& before, const Pose& after) { return after.position - before.position; }},
        {"a spin",
            [](PhysicsWorld& w, BodyId b) {
                w.setAngularVelocity(b, {0, 0, 20});
            },
            [](const Pose& before, const Pose& after) { return after.position - before.position; }},
        {"a teleport up",
            [](PhysicsWorld& w, BodyId b) {
                w.teleport(b, at({0, 2, 0}));
            },
            [](const Pose&, const Pose& after) { return glm::vec3(0, 2 - after.position.y, 0); }},
    };
    for (const Stir& stir : stirs) {
        SCOPED_TRACE(stir.name);
        PhysicsWorld world;
        addFloor(world, 1);
        const Thing piece = addPiece(world, 2, at({0, kPieceRadius + 0.01f, 0}, turn(90, {0, 0, 1})));
        run(world, 30);
        EXPECT_FALSE(world.isAwake(piece.body)) << "set down within 0.5 s of landing";
        EXPECT_EQ(world.velocity(piece.body), glm::vec3(0.0f));
        const Pose before = world.bodyPose(piece.body);
        stir.apply(world, piece.body);
        EXPECT_TRUE(world.isAwake(piece.body));
        run(world, 10);
        EXPECT_GT(glm::length(stir.expectAfter(before, world.bodyPose(piece.body))), 0.1f) << "it moved";
    }
}

// A floor moved away from under a piece set down on it: the piece falls with it. And a piece
// set down on another one that is then moved away falls too, instead of hanging in the air.
TEST(Debris, WhatHeldAPieceUpGoingAwayLetsItFall)
{
    PhysicsWorld world;
    const ColliderId platform = addFloor(world, 1, 0.0f, 4.0f);
    const Thing lower = addPiece(world, 2, at({0, kPieceRadius, 0}, turn(90, {0, 0, 1})));
    const Thing upper = addPiece(world, 3, at({0, 3 * kPieceRadius + 0.01f, 0}, turn(90, {1, 0, 0})));
    run(world, 60);
    ASSERT_FALSE(world.isAwake(lower.body));
    ASSERT_FALSE(world.isAwake(upper.body));
    ASSERT_NEAR(world.bodyPose(upper.body).position.y, 3 * kPieceRadius, 0.02f) << "crossed on the lower one";

    world.teleport(lower.body, at({3, kPieceRadius, 0}, turn(90, {0, 0, 1})));  // taken from under the upper one
    run(world, 60);
    EXPECT_NEAR(world.bodyPose(upper.body).position.y, kPieceRadius, 0.02f) << "down on the floor";

    run(world, 60);
    world.setColliderPose(platform, at({0, -2.5f, 0}), kUnitScale);
    run(world, 60);
    EXPECT_NEAR(world.bodyPose(upper.body).position.y, -2.0f + kPieceRadius, 0.02f) << "followed the floor down";
}

// A heavy ball of debris flying into a piece set down knocks it away; a light one is stopped by it.
TEST(Debris, AHardKnockStirsAPieceUpAndALightTouchDoesNot)
{
    for (const float mass : {0.01f, 5.0f}) {
        SCOPED_TRACE("ball of " + std::to_string(mass));
        PhysicsWorld world;
        addFloor(world, 1);
        const Thing piece = addPiece(world, 2, at({0, kPieceRadius, 0}, turn(90, {0, 0, 1})));
        run(world, 30);
        ASSERT_FALSE(world.isAwake(piece.body));
        const Pose before = world.bodyPose(piece.body);
        addThing(world, 3, sphere(0.2f), at({0, 0.25f, -2}),
            {.gravity = false, .mass = mass, .velocity = {0, 0, 6}, .debris = true});
        run(world, 30);
        const float moved = glm::distance(world.bodyPose(piece.body).position, before.position);
        if (mass > 1.0f) {
            EXPECT_GT(moved, 0.3f);
        } else {
            EXPECT_EQ(moved, 0.0f);
        }
    }
}

// Hundreds of pieces dropped in a heap come to rest within seconds, all set down, none through
// the floor.
TEST(Debris, AHeapOfPiecesComesToRestAndIsSetDown)
{
    PhysicsWorld world;
    addFloor(world, 1, 0.0f, 100.0f);
    std::vector<BodyId> pieces;
    for (int i = 0; i < 300; ++i) {
        const float x = static_cast<float>(i % 5) * 0.55f - 1.1f;
        const float z = static_cast<float>((i / 5) % 5) * 0.55f - 1.1f;
        const float y = 0.6f + static_cast<float>(i / 25) * 1.1f;
        pieces.push_back(
            addPiece(world, 2 + static_cast<UserId>(i), at({x, y, z}, turn(float(i * 37), {1, 0, 1}))).body);
    }
    run(world, 600);
    int awake = 0;
    for (const BodyId piece : pieces) {
        awake += world.isAwake(piece) ? 1 : 0;
        EXPECT_GT(world.bodyPose(piece).position.y, 0.5f * kPieceRadius);
    }
    EXPECT_EQ(awake, 0);
}

}  // namespace
}  // namespace escort::physics
