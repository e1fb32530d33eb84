// How bodies fall, rest, carry their colliders and obey teleports.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PhysicsScene.h"

namespace escort::physics {
namespace {

using namespace scene;
using Contacts = std::vector<ContactBegin>;

// Must equal the gravity PhysicsWorld gives bodies by default, since the free-fall checks compare
// against fallenAfter to within a millimetre.
constexpr float kGravity = 9.81f;
constexpr float kRestTolerance = 0.01f;

// Where a body released at rest is after n steps: Bullet's integrator is semi-implicit Euler.
float fallenAfter(float startY, int steps)
{
    // The speed is updated before the position, so step k moves the body k times g·dt². The sum 1
    // + 2 + ... + n gives n(n+1)/2: after 3 steps that is 1 + 2 + 3 = 6 units, where the
    // continuous formula would give 4.5. It holds only for a body that starts with no vertical
    // speed.
    return startY - kGravity * kStep * kStep * static_cast<float>(steps * (steps + 1)) / 2.0f;
}

// Bodiless is a collider with no body at all, Kinematic a body that forces do not move, and
// DynamicSlab a loose body that itself lies on a bodiless floor.
enum class Floor { Bodiless, Kinematic, DynamicSlab };

TEST(BodyMotion, FallingBoxComesToRestOnWhateverIsSolidBelow)
{
    for (const Floor floor : {Floor::Bodiless, Floor::Kinematic, Floor::DynamicSlab}) {
        PhysicsWorld world;
        float top = 0.0f;
        // Stays empty for the bodiless floor, so it may be dereferenced only in the cases that
        // fill it.
        std::optional<BodyId> floorBody;
        switch (floor) {
        case Floor::Bodiless:
            addFloor(world, 1);
            break;
        case Floor::Kinematic:
            // Boxes take full extents: a height of 1 centred at -0.5 puts the upper face at y = 0,
            // matching the initial top.
            floorBody = addThing(world, 1, box({40, 1, 40}), at({0, -0.5f, 0}), {.kinematic = true}).body;
            break;
        case Floor::DynamicSlab:
            addFloor(world, 1);
            // One high and centred at 0.5, the slab spans 0 to 1, so the crate starts at y = 4 and
            // should rest at 1.5.
            floorBody = addThing(world, 3, box({4, 1, 4}), at({0, 0.5f, 0}), {.mass = 10}).body;
            top = 1.0f;
            break;
        }
        SCOPED_TRACE("floor kind " + std::to_string(static_cast<int>(floor)));
        const Thing crate = addThing(world, 2, box({1, 1, 1}), at({0.3f, top + 3.0f, -0.2f}));

        // The crate falls 2.5, which takes about 43 steps; the others let bounces and sliding die
        // out.
        run(world, 240);
        const Pose rest = world.bodyPose(crate.body);
        EXPECT_NEAR(rest.position.y, top + 0.5f, kRestTolerance);
        EXPECT_NEAR(rest.position.x, 0.3f, kRestTolerance);
        EXPECT_LT(glm::length(world.velocity(crate.body)), 0.05f);
        // The absolute value is needed because q and -q are the same rotation. A w of 0.9999
        // allows a turn of about 1.6 degrees, about whichever axis.
        EXPECT_GT(std::abs(rest.rotation.w), 0.9999f) << "it landed flat and stayed so";
        if (floor == Floor::Kinematic) {
            EXPECT_EQ(world.bodyPose(*floorBody).position, glm::vec3(0, -0.5f, 0)) << "nothing moves it";
        }
    }
}

TEST(BodyMotion, TriggersNeverPush)
{
    enum class Kind { Bodiless, Kinematic, DynamicFloating };
    for (const Kind kind : {Kind::Bodiless, Kind::Kinematic, Kind::DynamicFloating}) {
        SCOPED_TRACE("trigger kind " + std::to_string(static_cast<int>(kind)));
        PhysicsWorld world;
        const Pose slab = at({0, -0.5f, 0});
        const Shape slabShape = box({40, 1, 40});
        if (kind == Kind::Bodiless) {
            world.addCollider(1, slabShape, kUnitScale, slab, true, std::nullopt);
        } else {
            // Without gravity the dynamic trigger stays in place by itself, so the crate meets it
            // at the same height as in the other two cases.
            addThing(world, 1, slabShape, slab, {.kinematic = kind == Kind::Kinematic, .gravity = false}, true);
        }
        const Thing crate = addThing(world, 2, box({1, 1, 1}), at({0, 2, 0}));

        const Contacts met = run(world, 60);
        // 60 steps take the crate from 2 to about -2.99, well below the slab's underside at -1, so
        // it has passed all the way through and not merely begun to sink in.
        EXPECT_NEAR(world.bodyPose(crate.body).position.y, fallenAfter(2.0f, 60), 1e-3f) << "it fell freely";
        // Sixty steps of results hold a single entry: a contact is reported when it begins, not
        // again while it lasts.
        EXPECT_EQ(met, (Contacts{{1, 2}})) << "through the trigger, which noticed";
    }
}

TEST(BodyMotion, BodyCarryingOnlyATriggerFallsThroughFloors)
{
    PhysicsWorld world;
    addFloor(world, 1);
    // The last argument makes the body's only collider a trigger, which leaves the body nothing
    // solid to land on.
    const Thing ghost = addThing(world, 2, sphere(0.5f), at({0, 2, 0}), {}, true);
    EXPECT_EQ(run(world, 60), (Contacts{{1, 2}}));
    EXPECT_NEAR(world.bodyPose(ghost.body).position.y, fallenAfter(2.0f, 60), 1e-3f);
}

TEST(BodyMotion, KinematicBodiesMoveOnlyByTeleport)
{
    PhysicsWorld world;
    const Thing lift = addThing(world, 2, box({2, 0.5f, 2}), at({0, 1, 0}), {.kinematic = true});
    // The call is accepted, but a kinematic body must not drift from it; at this speed it would
    // have risen 2.5 in the 30 steps.
    world.setVelocity(lift.body, {0, 5, 0});
    run(world, 30);
    EXPECT_EQ(world.bodyPose(lift.body).position, glm::vec3(0, 1, 0)) << "neither gravity nor velocity";

    world.teleport(lift.body, at({0, 1.1f, 0}));
    world.step(kStep);
    EXPECT_EQ(world.bodyPose(lift.body).position, glm::vec3(0, 1.1f, 0));
    // Moving 0.1 within one step means 6 units per second. Contacts need this velocity to carry a
    // rider along.
    EXPECT_NEAR(world.velocity(lift.body).y, 0.1f / kStep, 1e-2f) << "the velocity its teleport implied";

    // A crate rides the lift up rather than being left behind or thrown.
    const Thing crate = addThing(world, 3, box({0.5f, 0.5f, 0.5f}), at({0, 1.6f, 0}));
    // These steps have no teleport, so the lift stands still while the crate settles on its top
    // face at 1.35.
    run(world, 60);
    for (int i = 1; i <= 60; ++i) {
        // The height is computed from the starting height and not added up step by step, so
        // rounding does not build up. The lift ends at 1.1 + 60 · 0.02 = 2.3.
        world.teleport(lift.body, at({0, 1.1f + 0.02f * static_cast<float>(i), 0}));
        world.step(kStep);
    }
    // Lift centre plus half the lift's height plus half the crate's gives 2.8. The tolerance is
    // wider than for resting bodies because the lift was still moving in the last step.
    EXPECT_NEAR(world.bodyPose(crate.body).position.y, 2.3f + 0.25f + 0.25f, 0.03f);
}

TEST(BodyMotion, SwitchingKinematicHoldsAndReleasesABody)
{
    PhysicsWorld world;
    const Thing crate = addThing(world, 1, box({1, 1, 1}), at({0, 10, 0}));
    run(world, 30);
    world.setKinematic(crate.body, true);
    const Pose held = world.bodyPose(crate.body);
    run(world, 30);
    EXPECT_EQ(world.bodyPose(crate.body).position, held.position);
    // The crate was falling at about 4.9 when it was switched, so this shows that the switch drops
    // the old speed.
    EXPECT_EQ(world.velocity(crate.body), glm::vec3(0.0f));

    world.setKinematic(crate.body, false);
    run(world, 30);
    // fallenAfter assumes a start from rest. Had the speed from before the hold come back, the
    // crate would be about 2.45 lower.
    EXPECT_NEAR(world.bodyPose(crate.body).position.y, fallenAfter(held.position.y, 30), 1e-3f);
}

TEST(BodyMotion, GravityCanBeSwitchedPerBody)
{
    PhysicsWorld world;
    const Thing drifter = addThing(world, 1, sphere(0.5f), at({0, 10, 0}), {.gravity = false, .velocity = {1, 0, 0}});
    const Thing faller = addThing(world, 2, sphere(0.5f), at({5, 10, 0}));
    run(world, 60);
    EXPECT_NEAR(world.bodyPose(drifter.body).position.x, 1.0f, 1e-4f);
    EXPECT_NEAR(world.bodyPose(drifter.body).position.y, 10.0f, 1e-6f);
    EXPECT_NEAR(world.bodyPose(faller.body).position.y, fallenAfter(10.0f, 60), 1e-3f);

    world.setGravity(drifter.body, true);
    world.setGravity(faller.body, false);
    // Read after the switch and before the run, so that it is the speed the body should coast at,
    // about -9.81.
    const float fallSpeed = world.velocity(faller.body).y;
    run(world, 30);
    // The drifter still moves along x, but its vertical speed was zero until now, so its fall
    // starts from rest.
    EXPECT_NEAR(world.bodyPose(drifter.body).position.y, fallenAfter(10.0f, 30), 1e-3f);
    EXPECT_NEAR(world.velocity(faller.body).y, fallSpeed, 1e-4f) << "coasting now";
}

TEST(BodyMotion, CollidersRideTheirBodyThroughTurnsAndTeleports)
{
    PhysicsWorld world;
    const BodyId body = world.addBody(at({0, 0, 0}), {.gravity = false});
    // The offset belongs to the shape, while the pose is that of the object, here the same as the
    // body's. The sphere's centre is therefore at (2, 0, 0), right on collider 2.
    world.addCollider(1, sphere(0.25f, {2, 0, 0}), kUnitScale, at({0, 0, 0}), true, body);
    world.addCollider(2, sphere(0.1f), kUnitScale, at({2, 0, 0}), false, std::nullopt);
    world.addCollider(3, sphere(0.1f), kUnitScale, at({10, 0, -2}), false, std::nullopt);
    EXPECT_EQ(stepOnce(world), (Contacts{{1, 2}}));

    // Turned a quarter about y, the part at +x swings to -z.
    world.teleport(body, at({10, 0, 0}, turn(90, {0, 1, 0})));
    // The sphere is now at (10, 0, 0) + (0, 0, -2), on collider 3. Leaving collider 2 adds no
    // entry.
    EXPECT_EQ(stepOnce(world), (Contacts{{1, 3}}));
    EXPECT_NEAR(world.bodyPose(body).position.x, 10.0f, 1e-5f);
}

TEST(BodyMotion, ColliderOfAChildObjectKeepsItsPlaceOnTheBody)
{
    PhysicsWorld world;
    const BodyId body = world.addBody(at({5, 0, 0}, turn(90, {0, 1, 0})), {.gravity = false});
    // Its own object sits a metre along the body's x, i.e. at world (5, 0, -1).
    world.addCollider(1, sphere(0.2f), kUnitScale, at({5, 0, -1}), true, body);
    world.addCollider(2, sphere(0.1f), kUnitScale, at({0, 0, 1}), false, std::nullopt);
    EXPECT_TRUE(stepOnce(world).empty());
    // The collider must be kept as (1, 0, 0) in the body's own frame; this turn swings it to (0,
    // 0, 1), onto collider 2. If the world offset (0, 0, -1) had been stored instead, it would end
    // at (1, 0, 0) and miss.
    world.teleport(body, at({0, 0, 0}, turn(-90, {0, 1, 0})));
    EXPECT_EQ(stepOnce(world), (Contacts{{1, 2}}));
}

// The object's origin is at its feet; the body must still rest upright and spin about its middle.
TEST(BodyMotion, OffCentreShapesRestWhereTheyShould)
{
    PhysicsWorld world;
    addFloor(world, 1);
    const Thing standing = addThing(world, 2, box({0.5f, 2, 0.5f}, {0, 1, 0}), at({0, 0.5f, 0}));
    // Two blocks, one each side of the origin: it lands level on both.
    const BodyId bar = world.addBody(at({5, 2, 0}), {});
    world.addCollider(3, box({1, 1, 1}, {-1.5f, 0, 0}), kUnitScale, at({5, 2, 0}), false, bar);
    world.addCollider(4, box({1, 1, 1}, {1.5f, 0, 0}), kUnitScale, at({5, 2, 0}), false, bar);

    run(world, 240);
    // The expected height is 0, not 1: bodyPose gives the object's origin at the feet, not the
    // middle of the box.
    EXPECT_NEAR(world.bodyPose(standing.body).position.y, 0.0f, kRestTolerance);
    EXPECT_GT(std::abs(world.bodyPose(standing.body).rotation.w), 0.9999f);
    EXPECT_NEAR(world.bodyPose(bar).position.y, 0.5f, kRestTolerance);
    EXPECT_NEAR(world.bodyPose(bar).position.x, 5.0f, kRestTolerance);
    EXPECT_GT(std::abs(world.bodyPose(bar).rotation.w), 0.9999f);
}

// Capsule pieces on boxes: lying flat on both ends, standing on a cap, across a narrow beam on
// the middle of their side, two crossed on one body; whichever was made first.
TEST(BodyMotion, CapsulesRestOnBoxesHoweverTheyLand)
{
    struct Landing {
        std::string name;
        std::vector<Shape> parts;
        Shape support;
        float restingHeight;  // of the piece's origin over the support's top face
    };
    // A capsule's second number is its whole length with the caps, so standing it rests at 0.8 / 2
    // = 0.4 and lying at its radius. The beam is only 0.2 wide under a piece 1.2 long, so only the
    // middle is held up.
    const std::vector<Landing> landings = {
        {"lying", {capsule(0.1f, 0.8f, 0)}, box({4, 1, 4}), 0.1f},
        {"standing", {capsule(0.1f, 0.8f, 1)}, box({4, 1, 4}), 0.4f},
        {"across a beam", {capsule(0.1f, 1.2f, 0)}, box({0.2f, 1, 4}), 0.1f},
        {"crossed pair", {capsule(0.1f, 0.8f, 0), capsule(0.1f, 0.8f, 2)}, box({4, 1, 4}), 0.1f},
    };
    for (const Landing& landing : landings) {
        for (const bool supportFirst : {true, false}) {
            SCOPED_TRACE(landing.name + (supportFirst ? ", support made first" : ", piece made first"));
            PhysicsWorld world;
            const auto addSupport = [&] {
                world.addCollider(1, landing.support, kUnitScale, at({0, -0.5f, 0}), false, std::nullopt);
            };
            if (supportFirst) addSupport();
            // The support's top face is at y = 0, so a resting height is also a world height. The
            // short drop of 0.05 lets the piece land without tipping.
            const Pose drop = at({0, landing.restingHeight + 0.05f, 0});
            const BodyId piece = world.addBody(drop, {});
            for (const Shape& part : landing.parts) {
                world.addCollider(2, part, kUnitScale, drop, false, piece);
            }
            if (!supportFirst) addSupport();

            run(world, 120);
            const Pose rest = world.bodyPose(piece);
            EXPECT_NEAR(rest.position.y, landing.restingHeight, kRestTolerance);
            EXPECT_NEAR(glm::length(glm::vec2(rest.position.x, rest.position.z)), 0.0f, kRestTolerance);
            EXPECT_GT(std::abs(rest.rotation.w), 0.9999f);
        }
    }
}

// A sleeping crate must follow a floor that code moves away beneath it, and rise with one moved
// up into it; Bullet by itself would leave it floating or buried.
TEST(BodyMotion, MovingAFixedColliderWakesWhatRestsOnIt)
{
    PhysicsWorld world;
    const ColliderId platform = addFloor(world, 1, 0.0f, 4.0f);
    const Thing crate = addThing(world, 2, box({1, 1, 1}), at({0, 0.55f, 0}));
    run(world, 240);
    // Asserted because a crate still awake would follow the floor anyway, and the test would prove
    // nothing about waking.
    ASSERT_FALSE(world.isAwake(crate.body));

    world.setColliderPose(platform, at({0, -1.5f, 0}), kUnitScale);
    run(world, 120);
    EXPECT_NEAR(world.bodyPose(crate.body).position.y, -0.5f, kRestTolerance);

    run(world, 240);
    ASSERT_FALSE(world.isAwake(crate.body));
    // The top face goes from -1.0 to -0.8, which is 0.2 into the sleeping crate; once awake it
    // must be pushed out to -0.8 + 0.5 = -0.3.
    world.setColliderPose(platform, at({0, -1.3f, 0}), kUnitScale);
    run(world, 120);
    EXPECT_NEAR(world.bodyPose(crate.body).position.y, -0.3f, kRestTolerance);
}

// A hammer with its head on a ledge and its handle out over the drop stays put only if it is
// held up at its true centre of mass, inside the head, not at the handle's middle.
TEST(BodyMotion, CompoundBalancesOnItsCentreOfMass)
{
    PhysicsWorld world;
    world.addCollider(1, box({20, 1, 20}), kUnitScale, at({-10, -0.5f, 0}), false, std::nullopt);
    // The ledge ends at x = 0. The body's origin at 0.9 hangs over the drop, while the head spans
    // -1.1 to -0.1 and lies wholly on the ledge.
    const Pose handleMiddle = at({0.9f, 0.52f, 0});
    const BodyId hammer = world.addBody(handleMiddle, {});
    world.addCollider(2, box({1, 1, 1}, {-1.5f, 0, 0}), kUnitScale, handleMiddle, false, hammer);
    // The head has a volume of 1 and the handle 0.03, so weighting by volume puts the centre near
    // x = -0.56, over the ledge. Weighting both parts equally would put it at 0.15, and the hammer
    // would tip.
    world.addCollider(3, box({3, 0.1f, 0.1f}), kUnitScale, handleMiddle, false, hammer);
    run(world, 180);
    const Pose rest = world.bodyPose(hammer);
    EXPECT_NEAR(rest.position.y, 0.5f, kRestTolerance);
    EXPECT_NEAR(rest.position.x, 0.9f, kRestTolerance);
    EXPECT_GT(std::abs(rest.rotation.w), 0.9999f) << "it tipped over the edge";
}

TEST(BodyMotion, TeleportPlacesADynamicBodyAndKeepsItsVelocity)
{
    PhysicsWorld world;
    // The sphere sits off the origin, so the body's centre of mass is not its origin, and both
    // teleport and bodyPose have to allow for the difference.
    const Thing ball =
        addThing(world, 1, sphere(0.5f, {0, 1, 0}), at({0, 0, 0}), {.gravity = false, .velocity = {0, 0, 2}});
    run(world, 10);
    world.teleport(ball.body, at({3, 4, 5}, turn(30, {1, 0, 0})));
    // Read before the next step: the new pose must show at once.
    const Pose placed = world.bodyPose(ball.body);
    EXPECT_NEAR(glm::distance(placed.position, glm::vec3(3, 4, 5)), 0.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(placed.rotation, turn(30, {1, 0, 0}))), 1.0f, 1e-5f);
    world.step(kStep);
    // Unlike a kinematic body, a dynamic one gains no velocity from the jump, and the turn does
    // not rotate the velocity it had.
    EXPECT_NEAR(world.velocity(ball.body).z, 2.0f, 1e-4f);
}

// A leaning tower of capsule logs topples; none may sink through the floor.
TEST(BodyMotion, CollapsingTowerOfSixHundredCapsulesStaysAboveTheFloor)
{
    PhysicsWorld world;
    addFloor(world, 1, 0.0f, 200.0f);
    constexpr float radius = 0.1f;
    constexpr float length = 0.8f;
    constexpr int layers = 60;
    std::vector<BodyId> pieces;
    UserId user = 2;
    for (int layer = 0; layer < layers; ++layer) {
        // Ten logs to a layer, two rows of five, crosswise to the layer below, each layer pushed a
        // little further out than the one below.
        const int axis = layer % 2 == 0 ? 0 : 2;
        const float y = radius + static_cast<float>(layer) * 2.0f * radius;
        // Over 60 layers the mean shift is 29.5 · 0.03 = 0.885, just past the bottom layer's edge
        // at 0.85, so the tower cannot stand.
        const float lean = static_cast<float>(layer) * 0.03f;
        for (int i = 0; i < 10; ++i) {
            const float across = static_cast<float>(i % 5) * 2.0f * radius - 4.0f * radius;
            // Logs 0.8 long centred at ±0.45 leave a gap of 0.1 between the two rows, while the
            // five logs of a row lie side by side, touching.
            const float along = i < 5 ? -0.45f : 0.45f;
            const glm::vec3 position = axis == 0 ? glm::vec3(along, y, across) : glm::vec3(across, y, along);
            pieces.push_back(
                addThing(world, user++, capsule(radius, length, axis), at(position + glm::vec3(lean, 0, 0))).body);
        }
    }
    ASSERT_EQ(pieces.size(), 600u);

    // A piece may dip into the floor for a step where the wreck lands on it, never through.
    const float top = radius + (layers - 1) * 2.0f * radius;
    float reach = 0.0f;
    for (int i = 1; i <= 600; ++i) {
        world.step(kStep);
        if (i % 10 != 0) continue;
        for (const BodyId piece : pieces) {
            const Pose pose = world.bodyPose(piece);
            // The position is the log's middle, so a lying log may dip by up to its radius before
            // this fails.
            ASSERT_GT(pose.position.y, 0.0f) << "sank below the floor's face by step " << i;
            ASSERT_LT(pose.position.y, top + 0.01f) << "flung upwards by step " << i;
            reach = std::max(reach, std::abs(pose.position.x));
        }
    }
    std::size_t awake = 0;
    for (const BodyId piece : pieces) {
        EXPECT_GT(world.bodyPose(piece).position.y, 0.9f * radius) << "resting in the floor";
        awake += world.isAwake(piece) ? 1 : 0;
    }
    EXPECT_EQ(awake, 0u) << "ten seconds on, the wreck is at rest";
    // No log starts further out than about 2.2, so a reach of 4 needs real toppling.
    EXPECT_GT(reach, 4.0f) << "the tower fell";
}

TEST(BodyMotion, SpinIsSetReadAndKeptFromALockedBody)
{
    PhysicsWorld world;
    const Thing free = addThing(world, 1, box({1, 1, 1}), at({0, 0, 0}), {.gravity = false});
    const Thing locked = addThing(world, 2, box({1, 1, 1}), at({5, 0, 0}), {.gravity = false, .lockRotation = true});
    world.setAngularVelocity(free.body, {0, 2, 0});
    world.setAngularVelocity(locked.body, {0, 2, 0});
    run(world, 30);
    EXPECT_NEAR(world.angularVelocity(free.body).y, 2.0f, 1e-4f);
    // Half a second at 2 radians per second is 1 radian, about 57.3 degrees; turn takes degrees,
    // hence the conversion.
    EXPECT_NEAR(
        std::abs(glm::dot(world.bodyPose(free.body).rotation, turn(glm::degrees(2.0f * 30 * kStep), {0, 1, 0}))), 1.0f,
        1e-4f);
    // Compared exactly: the spin set on a locked body must be dropped, not merely damped.
    EXPECT_EQ(world.angularVelocity(locked.body), glm::vec3(0.0f));
    EXPECT_GT(std::abs(world.bodyPose(locked.body).rotation.w), 0.99999f);
}

}  // namespace
}  // namespace escort::physics
