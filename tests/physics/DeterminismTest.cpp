// The same calls give the same results, wherever the worlds happen to sit in memory.

#include <gtest/gtest.h>

#include <memory>

#include "PhysicsScene.h"

namespace escort::physics {
namespace {

using namespace scene;

struct Outcome {
    std::vector<ContactBegin> contacts;
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;
};

// Falling crates, capsules and a two-part body, a kinematic sweeper trigger and a trigger pad.
Outcome play(PhysicsWorld& world)
{
    addFloor(world, 1);
    world.addCollider(2, box({3, 0.2f, 3}), kUnitScale, at({2, 0.1f, 0}), true, std::nullopt);
    std::vector<BodyId> bodies;
    UserId user = 10;
    for (int i = 0; i < 30; ++i) {
        const glm::vec3 position(
            static_cast<float>(i % 5) * 0.7f, 1.0f + static_cast<float>(i) * 0.45f, static_cast<float>(i % 3) * 0.3f);
        const Shape shape = i % 2 == 0 ? box({0.5f, 0.4f, 0.6f}) : capsule(0.2f, 0.9f, i % 3);
        bodies.push_back(
            addThing(world, user++, shape, at(position, turn(static_cast<float>(i) * 17.0f, {1, 1, 0}))).body);
    }
    const BodyId pair = world.addBody(at({-2, 3, 0}), {});
    world.addCollider(user++, sphere(0.3f, {0.5f, 0, 0}), kUnitScale, at({-2, 3, 0}), false, pair);
    world.addCollider(user++, box({0.4f, 0.4f, 0.4f}, {-0.5f, 0, 0}), kUnitScale, at({-2, 3, 0}), false, pair);
    bodies.push_back(pair);
    const Thing sweeper = addThing(world, user++, sphere(0.8f), at({-4, 0.5f, 0}), {.kinematic = true}, true);

    Outcome outcome;
    for (int i = 0; i < 300; ++i) {
        world.teleport(sweeper.body, at({-4.0f + static_cast<float>(i) * 0.03f, 0.5f, 0}));
        world.step(kStep);
        outcome.contacts.insert(outcome.contacts.end(), world.begunContacts().begin(), world.begunContacts().end());
    }
    for (const BodyId body : bodies) {
        outcome.positions.push_back(world.bodyPose(body).position);
        outcome.rotations.push_back(world.bodyPose(body).rotation);
    }
    return outcome;
}

TEST(Determinism, SameCallsGiveBitForBitTheSameRun)
{
    // Something else on the heap in between, so the second world's pieces land elsewhere.
    auto first = std::make_unique<PhysicsWorld>();
    const auto spacer = std::make_unique<char[]>(12345);
    auto second = std::make_unique<PhysicsWorld>();

    const Outcome a = play(*first);
    const Outcome b = play(*second);
    ASSERT_FALSE(a.contacts.empty()) << "the scene must have something to report";
    EXPECT_EQ(a.contacts, b.contacts);
    EXPECT_EQ(a.positions, b.positions);
    EXPECT_EQ(a.rotations, b.rotations);
}

}  // namespace
}  // namespace escort::physics
