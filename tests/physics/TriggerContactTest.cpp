// When trigger contacts are reported, and when they are not.

#include <gtest/gtest.h>

#include <string>

#include "PhysicsScene.h"

namespace escort::physics {
namespace {

using namespace scene;
using Contacts = std::vector<ContactBegin>;

// The ways a ball can be held in the world: placed directly, carried by a body that is moved by
// hand, or carried by a simulated one.
enum class Mover { None, Kinematic, Dynamic };

const char* nameOf(Mover mover)
{
    // No default case, so a compiler can warn when a new Mover is left out. The return after the
    // switch covers values outside the enumerators.
    switch (mover) {
    case Mover::None:
        return "bodiless";
    case Mover::Kinematic:
        return "kinematic";
    case Mover::Dynamic:
        return "dynamic";
    }
    return "?";
}

// A ball at `position`, on a body of the given kind or on none. Dynamic ones float, so that
// each check sees the two where they were put.
ColliderId addBall(PhysicsWorld& world, UserId user, Mover mover, bool trigger, glm::vec3 position)
{
    // A bodiless collider is placed by its own pose; the other two kinds go through addThing,
    // which gives body and collider the same pose.
    if (mover == Mover::None) {
        return world.addCollider(user, sphere(0.5f), kUnitScale, at(position), trigger, std::nullopt);
    }
    BodySettings settings;
    settings.kinematic = mover == Mover::Kinematic;
    settings.gravity = false;
    return addThing(world, user, sphere(0.5f), at(position), settings, trigger).collider;
}

TEST(TriggerContact, ReportedForEveryKindOfPairWithATrigger)
{
    // Three kinds against three, with four flag sets, make 36 worlds. Each is built afresh, so no
    // pair remembered from one case can hide a contact in the next.
    const Mover movers[] = {Mover::None, Mover::Kinematic, Mover::Dynamic};
    struct Flags {
        bool first;
        bool second;
    };
    const Flags flagSets[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const Mover first : movers) {
        for (const Mover second : movers) {
            for (const Flags flags : flagSets) {
                SCOPED_TRACE(std::string(nameOf(first)) + (flags.first ? " trigger" : " solid") + " vs " +
                    nameOf(second) + (flags.second ? " trigger" : " solid"));
                PhysicsWorld world;
                addBall(world, 7, first, flags.first, {0, 0, 0});
                // Two radii of 0.5 against a distance of 0.6 make an overlap 0.4 deep, well clear
                // of rounding at the edge.
                addBall(world, 3, second, flags.second, {0.6f, 0, 0});
                // The first ball made comes first in the contact, although its id 7 is the larger.
                // Two solids give no contact at all.
                const Contacts expected = flags.first || flags.second ? Contacts{{7, 3}} : Contacts{};
                EXPECT_EQ(stepOnce(world), expected);
                EXPECT_TRUE(run(world, 3).empty()) << "still touching is no news";
            }
        }
    }
}

TEST(TriggerContact, PairThatSeparatesAndMeetsAgainReportsAgain)
{
    PhysicsWorld world;
    world.addCollider(1, box({1, 1, 1}), kUnitScale, at({0, 0, 0}), false, std::nullopt);
    BodySettings kinematic;
    kinematic.kinematic = true;
    // The box face is at x = 0.5 and the ball's radius is 0.5, so the two touch while the ball's
    // centre is at or below x = 1.0. The positions below cross that limit: 5 apart, 0.9 and 0.5
    // touching, 1.1 apart, 0.95 touching.
    const Thing sweeper = addThing(world, 2, sphere(0.5f), at({5, 0, 0}), kinematic, true);
    EXPECT_TRUE(stepOnce(world).empty());

    world.teleport(sweeper.body, at({0.9f, 0, 0}));
    EXPECT_EQ(stepOnce(world), (Contacts{{1, 2}}));
    // Deeper in, but the same meeting: moving while in touch starts nothing new.
    world.teleport(sweeper.body, at({0.5f, 0, 0}));
    EXPECT_TRUE(run(world, 5).empty());

    // The step after this move is what ends the meeting. Teleporting straight from 0.5 to 0.95
    // would never show the pair apart.
    world.teleport(sweeper.body, at({1.1f, 0, 0}));
    EXPECT_TRUE(stepOnce(world).empty()) << "a tenth apart";
    world.teleport(sweeper.body, at({0.95f, 0, 0}));
    EXPECT_EQ(stepOnce(world), (Contacts{{1, 2}}));
}

TEST(TriggerContact, SwitchingEitherColliderOffAndOnReportsAgain)
{
    for (const bool switchTrigger : {true, false}) {
        SCOPED_TRACE(switchTrigger ? "the trigger switched" : "the solid switched");
        PhysicsWorld world;
        const ColliderId trigger = world.addCollider(1, sphere(0.5f), kUnitScale, at({0, 0, 0}), true, std::nullopt);
        // Without gravity the box stays at 0.5, in reach of the trigger, so the contacts change
        // through the switching alone.
        const Thing solid = addThing(world, 2, box({1, 1, 1}), at({0.5f, 0, 0}), {.gravity = false});
        const ColliderId switched = switchTrigger ? trigger : solid.collider;
        EXPECT_EQ(stepOnce(world), (Contacts{{1, 2}}));

        world.setColliderEnabled(switched, false);
        EXPECT_TRUE(run(world, 2).empty());
        world.setColliderEnabled(switched, true);
        EXPECT_EQ(stepOnce(world), (Contacts{{1, 2}}));

        // No step runs between the two calls, so there is none that could find the pair missing.
        // The switching itself has to make the world forget the meeting.
        world.setColliderEnabled(switched, false);
        world.setColliderEnabled(switched, true);
        EXPECT_EQ(stepOnce(world), (Contacts{{1, 2}})) << "off and on between two steps";
    }
}

TEST(TriggerContact, SwitchingTheBodyOffAndOnReportsAgain)
{
    PhysicsWorld world;
    world.addCollider(1, sphere(0.5f), kUnitScale, at({0, 0, 0}), true, std::nullopt);
    const Thing solid = addThing(world, 2, box({1, 1, 1}), at({0.5f, 0, 0}), {.gravity = false});
    EXPECT_EQ(stepOnce(world), (Contacts{{1, 2}}));

    // The collider's own switch is not touched here. Taking the body out must end the meetings of
    // what it carries, and putting it back must begin them anew.
    world.setBodyEnabled(solid.body, false);
    EXPECT_TRUE(run(world, 2).empty());
    world.setBodyEnabled(solid.body, true);
    EXPECT_EQ(stepOnce(world), (Contacts{{1, 2}}));
}

TEST(TriggerContact, BecomingATriggerWhileTouchingIsANewMeetingOnlyForTwoSolids)
{
    PhysicsWorld world;
    const ColliderId a = world.addCollider(1, box({1, 1, 1}), kUnitScale, at({0, 0, 0}), false, std::nullopt);
    const ColliderId b = world.addCollider(2, box({1, 1, 1}), kUnitScale, at({0.5f, 0, 0}), false, std::nullopt);
    EXPECT_TRUE(stepOnce(world).empty()) << "two solids never report";

    // The boxes have overlapped since the first step, but a pair of solids is not held as met, so
    // this counts as a beginning.
    world.setTrigger(b, true);
    EXPECT_EQ(stepOnce(world), (Contacts{{1, 2}}));
    EXPECT_TRUE(stepOnce(world).empty());

    world.setTrigger(a, true);
    EXPECT_TRUE(stepOnce(world).empty()) << "a pair already met stays met while it touches";
    // With both flags cleared the pair is two solids again and is dropped, although the boxes
    // never parted. That is why the trigger set next brings a new report, while the one set on top
    // of an existing trigger did not.
    world.setTrigger(a, false);
    world.setTrigger(b, false);
    EXPECT_TRUE(stepOnce(world).empty());
    world.setTrigger(a, true);
    EXPECT_EQ(stepOnce(world), (Contacts{{1, 2}})) << "two solids that now have a trigger meet anew";
}

TEST(TriggerContact, PartsOfOneBodyNeverMeetEachOther)
{
    PhysicsWorld world;
    // Colliders 1, 2 and 3 share this body and overlap at its centre, yet must stay silent among
    // themselves although two of them are triggers.
    const BodyId body = world.addBody(at({0, 0, 0}), {.gravity = false});
    world.addCollider(1, sphere(0.5f), kUnitScale, at({0, 0, 0}), true, body);
    world.addCollider(2, box({1, 1, 1}), kUnitScale, at({0, 0, 0}), false, body);
    world.addCollider(3, sphere(0.3f), kUnitScale, at({0, 0, 0}), true, body);
    // Reaches from y = 0.4 to 0.8, so it overlaps trigger 1, which ends at 0.5. Trigger 3 ends at
    // 0.3 and is out of reach, and box 2 is solid like this ball, which leaves (1, 4) as the one
    // contact.
    world.addCollider(4, sphere(0.2f), kUnitScale, at({0, 0.6f, 0}), false, std::nullopt);
    EXPECT_EQ(run(world, 3), (Contacts{{1, 4}})) << "only the outsider is met";
}

TEST(TriggerContact, ReportsComeInCreationOrderNotIdOrder)
{
    PhysicsWorld world;
    // The ids fall while the creation order rises, so sorting by id would give a visibly different
    // list.
    const std::pair<UserId, bool> colliders[] = {{50, false}, {40, true}, {30, false}, {20, true}};
    for (const auto& [user, trigger] : colliders) {
        world.addCollider(user, sphere(0.5f), kUnitScale, at({0, 0, 0}), trigger, std::nullopt);
    }
    // Ordered by the earlier collider of a pair, then by the later one. Of the six possible pairs
    // (50, 30) is absent, because both are solid.
    EXPECT_EQ(stepOnce(world), (Contacts{{50, 40}, {50, 20}, {40, 30}, {40, 20}, {30, 20}}));
}

TEST(TriggerContact, RemovingForgetsThePairs)
{
    PhysicsWorld world;
    world.addCollider(1, sphere(0.5f), kUnitScale, at({0, 0, 0}), true, std::nullopt);
    const ColliderId solid = world.addCollider(2, box({1, 1, 1}), kUnitScale, at({0.5f, 0, 0}), false, std::nullopt);
    EXPECT_EQ(stepOnce(world), (Contacts{{1, 2}}));

    // The newcomer takes the freed slot; it is still a stranger.
    world.removeCollider(solid);
    // Same shape in the same place as the one removed. If the old pair were remembered by slot,
    // this would pass for a continued touch and go unreported.
    world.addCollider(3, box({1, 1, 1}), kUnitScale, at({0.5f, 0, 0}), false, std::nullopt);
    EXPECT_EQ(stepOnce(world), (Contacts{{1, 3}}));

    // Placed on the other side of the trigger, so collider 3 can stay in touch throughout without
    // being reported again.
    const Thing carried = addThing(world, 4, box({1, 1, 1}), at({-0.5f, 0, 0}), {.gravity = false});
    EXPECT_EQ(stepOnce(world), (Contacts{{1, 4}}));
    world.removeBody(carried.body);
    EXPECT_FALSE(world.contains(carried.collider)) << "a body takes its colliders along";
    // The same check for a removed body: its successor stands in the same spot and must be met as
    // new.
    addThing(world, 5, box({1, 1, 1}), at({-0.5f, 0, 0}), {.gravity = false});
    EXPECT_EQ(stepOnce(world), (Contacts{{1, 5}}));
}

TEST(TriggerContact, StaleHandlesAreRefused)
{
    PhysicsWorld world;
    const ColliderId old = world.addCollider(1, sphere(0.5f), kUnitScale, at({0, 0, 0}), true, std::nullopt);
    world.removeCollider(old);
    const ColliderId reused = world.addCollider(2, sphere(0.5f), kUnitScale, at({0, 0, 0}), true, std::nullopt);
    // Needed for the checks below to mean anything: both handles name the same slot, so the world
    // must tell them apart by something more than the slot number.
    ASSERT_EQ(reused.slot, old.slot);
    EXPECT_FALSE(world.contains(old));
    EXPECT_THROW(world.setTrigger(old, false), std::invalid_argument);
    EXPECT_TRUE(world.contains(reused));

    // Body handles go stale too, and even a plain read through one has to throw.
    const BodyId body = world.addBody(at({0, 0, 0}), {});
    world.removeBody(body);
    EXPECT_THROW(world.bodyPose(body), std::invalid_argument);
}

TEST(TriggerContact, WorldRefusesSolidsBeyondItsRoomAndCarriesOn)
{
    // Room for two solid objects, which the floor and the crate's body fill. Both ways of asking
    // for a third must throw: a solid collider without a body, and a body that has no collider
    // yet.
    PhysicsWorld world({0, -9.81f, 0}, {.solidObjects = 2});
    const ColliderId floor = addFloor(world, 1);
    const Thing crate = addThing(world, 2, box({1, 1, 1}), at({0, 0.5f, 0}));
    EXPECT_THROW(addFloor(world, 3, 5.0f), std::length_error);
    EXPECT_THROW(world.addBody(at({0, 3, 0}), {}), std::length_error);
    // Triggers without a body take no room in the dynamics.
    world.addCollider(4, sphere(1.0f), kUnitScale, at({0, 0.5f, 0}), true, std::nullopt);
    // The sphere spans y from -0.5 to 1.5 and so reaches both the floor and the crate. The trigger
    // is named second because it was made last.
    EXPECT_EQ(stepOnce(world), (Contacts{{1, 4}, {2, 4}}));

    // Switching a solid off gives its room back. The new body takes it at once, so the floor
    // cannot return until the crate's body is switched off as well.
    world.setColliderEnabled(floor, false);
    EXPECT_NO_THROW(world.addBody(at({0, 3, 0}), {}));
    EXPECT_THROW(world.setColliderEnabled(floor, true), std::length_error);
    world.setBodyEnabled(crate.body, false);
    EXPECT_NO_THROW(world.setColliderEnabled(floor, true));
    // The floor was off in between and is met anew. The crate's body is off, so (2, 4) does not
    // appear.
    EXPECT_EQ(stepOnce(world), (Contacts{{1, 4}}));
}

// Resting debris falls asleep in Bullet; a dome sweeping through must still see every piece.
TEST(TriggerContact, SleepingDebrisIsStillSeenByASweepingDome)
{
    for (const bool domeOnBody : {true, false}) {
        SCOPED_TRACE(domeOnBody ? "kinematic dome" : "bodiless dome");
        PhysicsWorld world;
        addFloor(world, 100);
        std::vector<Thing> debris;
        for (int i = 0; i < 5; ++i) {
            // Each piece starts 0.1 above the floor and drops just that far. They stand 1.5 apart,
            // from x = 0 to 6.
            debris.push_back(addThing(world, static_cast<UserId>(i + 1), box({0.4f, 0.4f, 0.4f}),
                at({static_cast<float>(i) * 1.5f, 0.3f, 0})));
        }
        run(world, 240);
        // An assertion, because the rest of the test proves nothing unless the debris really
        // sleeps before the dome arrives.
        for (const Thing& piece : debris) ASSERT_FALSE(world.isAwake(piece.body)) << "debris at rest";
        const Pose rested = world.bodyPose(debris.front().body);

        // Low enough to sweep the debris, high enough to miss the floor.
        const Pose start = at({-3.0f, 0.6f, 0});
        const Thing domeThing = addThing(world, 200, sphere(0.5f), start, {.kinematic = true}, true);
        const ColliderId bodilessDome = world.addCollider(201, sphere(0.5f), kUnitScale, start, true, std::nullopt);
        // Both domes are made in either round, and the one not under test is switched off so that
        // it cannot add contacts of its own.
        world.setColliderEnabled(domeOnBody ? bodilessDome : domeThing.collider, false);
        const UserId dome = domeOnBody ? 200 : 201;

        Contacts met;
        // Steps of 0.25 are shorter than a piece is wide, so none can be jumped over. They are
        // also exact in binary, so x gathers no rounding error on the way to 10.
        for (float x = start.position.x; x <= 10.0f; x += 0.25f) {
            const Pose sweep = at({x, start.position.y, 0});
            if (domeOnBody) {
                world.teleport(domeThing.body, sweep);
            } else {
                world.setColliderPose(bodilessDome, sweep, kUnitScale);
            }
            world.step(kStep);
            met.insert(met.end(), world.begunContacts().begin(), world.begunContacts().end());
        }
        // One contact for each piece, in the order the dome reaches them along x. The debris comes
        // first in the pairs because it was created before the domes.
        EXPECT_EQ(met, (Contacts{{1, dome}, {2, dome}, {3, dome}, {4, dome}, {5, dome}}));
        EXPECT_FALSE(world.isAwake(debris.front().body)) << "a trigger wakes nothing";
        // Compared exactly: a trigger passing through must not push a piece by any amount.
        EXPECT_EQ(world.bodyPose(debris.front().body).position, rested.position);
    }
}

}  // namespace
}  // namespace escort::physics
