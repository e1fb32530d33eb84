// Trigger overlap is decided on the real shapes, scaled and rotated, not on bounding boxes.

#include <gtest/gtest.h>

#include <string>

#include "PhysicsScene.h"

namespace escort::physics {
namespace {

using namespace scene;

// A shape with where it stands and how it is stretched. The scale comes last and has a default, so
// cases that don't need one can leave it out of their braces.
struct Placed {
    Shape shape;
    Pose pose;
    glm::vec3 scale = kUnitScale;
};

// One row of a table: the two shapes, and whether a contact is expected in the very first step.
// The name goes into the trace, so a failure tells which row it was.
struct OverlapCase {
    std::string name;
    Placed trigger;
    Placed other;
    bool touching;
};

// Puts the two into a fresh world, the first as trigger and the second as solid, both without a
// body so that nothing moves them. No other colliders exist there, so any contact reported must be
// between these two.
bool touchesInOneStep(const Placed& trigger, const Placed& other)
{
    PhysicsWorld world;
    world.addCollider(1, trigger.shape, trigger.scale, trigger.pose, true, std::nullopt);
    world.addCollider(2, other.shape, other.scale, other.pose, false, std::nullopt);
    return !stepOnce(world).empty();
}

// A unit box turned this way stands on its edge: its corners reach sqrt(0.5) = 0.707 along x and
// y, while its faces stay 0.5 from the centre.
const glm::quat kDiamond = turn(45.0f, {0, 0, 1});

// A small probe ball, to feel where a shape ends.
Placed probe(glm::vec3 position)
{
    return {sphere(0.1f), at(position)};
}

TEST(ShapeOverlap, IsDecidedOnTheShapesThemselves)
{
    // Most pairs of rows bracket a limit. Diamonds touch up to 1 between centres along the
    // diagonal: offsets of 1.0 give 1.414, offsets of 0.6 give 0.849. A capsule's height includes
    // its caps, so two of height 2 in line meet up to 2.0 apart. On the diamond, a capsule of
    // radius 0.25 touches up to 0.707 + 0.25 = 0.957. Exact face contact counts as touching, and a
    // gap of 0.001 does not.
    const std::vector<OverlapCase> cases = {
        // Two unit boxes turned 45 degrees: their bounds overlap long before their faces meet.
        {"diamonds apart, bounds overlapping", {box({1, 1, 1}), at({0, 0, 0}, kDiamond)},
            {box({1, 1, 1}), at({1.0f, 1.0f, 0}, kDiamond)}, false},
        {"diamonds overlapping", {box({1, 1, 1}), at({0, 0, 0}, kDiamond)},
            {box({1, 1, 1}), at({0.6f, 0.6f, 0}, kDiamond)}, true},
        {"boxes face to face", {box({1, 1, 1}), at({0, 0, 0})}, {box({1, 1, 1}), at({1.0f, 0, 0})}, true},
        {"boxes a millimetre apart", {box({1, 1, 1}), at({0, 0, 0})}, {box({1, 1, 1}), at({1.001f, 0, 0})}, false},
        {"balls touching", {sphere(0.5f), at({0, 0, 0})}, {sphere(0.25f), at({0, 0.75f, 0})}, true},
        {"balls a millimetre apart", {sphere(0.5f), at({0, 0, 0})}, {sphere(0.25f), at({0, 0.751f, 0})}, false},
        {"ball off a box corner, bounds overlapping", {sphere(0.5f), at({0.85f, 0.85f, 0.85f})},
            {box({1, 1, 1}), at({0, 0, 0})}, false},
        {"ball on a box corner", {sphere(0.5f), at({0.7f, 0.7f, 0.7f})}, {box({1, 1, 1}), at({0, 0, 0})}, true},
        // A capsule lying along x whose cap end is just beyond a box corner, bounds overlapping.
        {"capsule cap off a box corner", {capsule(0.5f, 2.0f, 0), at({1.4f, 0.9f, 0})}, {box({1, 1, 1}), at({0, 0, 0})},
            false},
        {"capsule cap on a box corner", {capsule(0.5f, 2.0f, 0), at({1.4f, 0.7f, 0})}, {box({1, 1, 1}), at({0, 0, 0})},
            true},
        {"capsule side on a turned box", {capsule(0.25f, 3.0f, 2), at({0, 0.95f, 0})},
            {box({1, 1, 1}), at({0, 0, 0}, kDiamond)}, true},
        {"capsule side over a turned box", {capsule(0.25f, 3.0f, 2), at({0, 0.97f, 0})},
            {box({1, 1, 1}), at({0, 0, 0}, kDiamond)}, false},
        {"capsules crossing", {capsule(0.2f, 2.0f, 0), at({0, 0, 0})}, {capsule(0.2f, 2.0f, 2), at({0, 0.39f, 0})},
            true},
        {"capsules crossing apart", {capsule(0.2f, 2.0f, 0), at({0, 0, 0})},
            {capsule(0.2f, 2.0f, 2), at({0, 0.41f, 0})}, false},
        // Spines side by side have no one closest pair; spines in line meet end to end.
        {"capsules side by side", {capsule(0.2f, 2.0f, 0), at({0, 0, 0})},
            {capsule(0.2f, 2.0f, 0), at({0.5f, 0.39f, 0})}, true},
        {"capsules side by side apart", {capsule(0.2f, 2.0f, 0), at({0, 0, 0})},
            {capsule(0.2f, 2.0f, 0), at({0.5f, 0.41f, 0})}, false},
        {"capsules end to end", {capsule(0.2f, 2.0f, 0), at({0, 0, 0})}, {capsule(0.2f, 2.0f, 0), at({1.99f, 0, 0})},
            true},
        {"capsules end to end apart", {capsule(0.2f, 2.0f, 0), at({0, 0, 0})},
            {capsule(0.2f, 2.0f, 0), at({2.01f, 0, 0})}, false},
        // A dome sunk in the road: a ball whose centre is inside a box, even at its very middle.
        {"ball sunk in a box", {sphere(0.3f), at({0.2f, 0.4f, 0})}, {box({4, 1, 4}), at({0, 0, 0})}, true},
        {"ball at a box's middle", {sphere(0.1f), at({0, 0, 0})}, {box({1, 1, 1}), at({0, 0, 0}, kDiamond)}, true},
        {"ball in a capsule", {sphere(0.05f), at({0.3f, 0, 0})}, {capsule(0.2f, 2.0f, 0), at({0, 0, 0})}, true},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(touchesInOneStep(c.trigger, c.other), c.touching);
        // Which of the two is the trigger also decides which is created first, so this runs the
        // shape test with its arguments the other way round.
        EXPECT_EQ(touchesInOneStep(c.other, c.trigger), c.touching) << "with the trigger roles swapped";
    }
}

TEST(ShapeOverlap, CapsuleLiesAlongItsAxis)
{
    const glm::vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE("axis " + std::to_string(axis));
        // Height 2 puts the tips 1.0 from the centre. A probe of radius 0.1 at 1.05 reaches in to
        // 0.95 and touches, while one at 0.4 to the side reaches in to 0.3 and misses the 0.25
        // radius.
        const Placed rod{capsule(0.25f, 2.0f, axis), at({0, 0, 0})};
        EXPECT_TRUE(touchesInOneStep(rod, probe(axes[axis] * 1.05f))) << "its tip reaches 1.0";
        // The next axis round is always a cross axis: for axis 2 this wraps to x.
        EXPECT_FALSE(touchesInOneStep(rod, probe(axes[(axis + 1) % 3] * 0.4f))) << "it is 0.25 thick";
    }
}

TEST(ShapeOverlap, ScaleStretchesTheShape)
{
    // Scale is applied in the shape's own space, before the rotation: a box stretched to 4 along x
    // and turned 90 degrees about y reaches 2 along z. It also scales the centre offset, so an
    // offset of 1 at scale 2 puts the box from x = 1 to 3. Round shapes stay round: a ball takes
    // the largest factor. An upright capsule under {2, 3, 1} has half height 1 * 3 = 3 and radius
    // 0.25 * max(2, 1) = 0.5.
    const std::vector<OverlapCase> cases = {
        {"box stretched along x reaches", {box({1, 1, 1}), at({0, 0, 0}), {3, 1, 1}}, probe({1.55f, 0, 0}), true},
        {"box stretched along x stays thin", {box({1, 1, 1}), at({0, 0, 0}), {3, 1, 1}}, probe({0, 0.65f, 0}), false},
        {"stretched box turned to z", {box({1, 1, 1}), at({0, 0, 0}, turn(90, {0, 1, 0})), {4, 1, 1}},
            probe({0, 0, 2.05f}), true},
        {"stretched box turned away from x", {box({1, 1, 1}), at({0, 0, 0}, turn(90, {0, 1, 0})), {4, 1, 1}},
            probe({2.05f, 0, 0}), false},
        {"box offset scales with the object", {box({1, 1, 1}, {1, 0, 0}), at({0, 0, 0}), {2, 2, 2}},
            probe({3.05f, 0, 0}), true},
        {"ball takes the largest scale", {sphere(0.5f), at({0, 0, 0}), {1, 2, 1}}, probe({1.05f, 0, 0}), true},
        {"ball takes no more", {sphere(0.5f), at({0, 0, 0}), {1, 2, 1}}, probe({0, 0, 1.15f}), false},
        {"capsule height takes the axis scale", {capsule(0.25f, 2.0f, 1), at({0, 0, 0}), {2, 3, 1}},
            probe({0, 3.05f, 0}), true},
        {"capsule radius takes the larger cross scale", {capsule(0.25f, 2.0f, 1), at({0, 0, 0}), {2, 3, 1}},
            probe({0, 0, 0.55f}), true},
        {"capsule is no thicker", {capsule(0.25f, 2.0f, 1), at({0, 0, 0}), {2, 3, 1}}, probe({0.65f, 0, 0}), false},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(touchesInOneStep(c.trigger, c.other), c.touching);
    }
}

TEST(ShapeOverlap, NewScaleOfABodilessColliderCountsFromTheNextStep)
{
    // The centres are 1.2 apart. At scale 1 the radii add up to 0.6, at 2.5 to 1.35 and at 1.5 to
    // 0.85, so the pair is apart, touching, then apart. Moving the ball to x = 0.5 leaves 0.7
    // between them, which is within 0.85 again.
    PhysicsWorld world;
    const ColliderId ball = world.addCollider(1, sphere(0.5f), kUnitScale, at({0, 0, 0}), true, std::nullopt);
    world.addCollider(2, sphere(0.1f), kUnitScale, at({1.2f, 0, 0}), false, std::nullopt);
    EXPECT_TRUE(stepOnce(world).empty());

    world.setColliderPose(ball, at({0, 0, 0}), glm::vec3(2.5f));
    EXPECT_EQ(stepOnce(world), (std::vector<ContactBegin>{{1, 2}}));

    world.setColliderPose(ball, at({0, 0, 0}), glm::vec3(1.5f));
    EXPECT_TRUE(stepOnce(world).empty()) << "shrunk, it lets go";
    world.setColliderPose(ball, at({0.5f, 0, 0}), glm::vec3(1.5f));
    EXPECT_EQ(stepOnce(world), (std::vector<ContactBegin>{{1, 2}})) << "moved, it meets again";
}

}  // namespace
}  // namespace escort::physics
