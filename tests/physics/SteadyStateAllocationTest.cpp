// Once a scene has played through, further steps allocate nothing on the heap.

#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsScene.h"
#include "support/CountedAllocations.h"

namespace escort::physics {
namespace {

using namespace scene;

TEST(SteadyState, StepsAllocateNothingOnceTheSceneHasPlayedThrough)
{
    PhysicsWorld world;
    addFloor(world, 1);
    UserId user = 2;
    for (int i = 0; i < 8; ++i) {
        world.addCollider(
            user++, box({0.5f, 0.5f, 0.5f}), kUnitScale, at({static_cast<float>(i), 1.0f, 0}), false, std::nullopt);
        addThing(world, user++, capsule(0.2f, 0.8f, 0), at({static_cast<float>(i), 0.2f, 1.0f}));
    }
    const Thing sweeper = addThing(world, user++, sphere(0.7f), at({-2, 0.5f, 0.5f}), {.kinematic = true}, true);
    const ColliderId pad =
        world.addCollider(user++, box({2, 0.1f, 2}), kUnitScale, at({3, 0.05f, 0.5f}), true, std::nullopt);

    // The sweeper goes back and forth through the row; the pad slides with it.
    const auto sweep = [&](int steps) {
        std::size_t contacts = 0;
        for (int i = 0; i < steps; ++i) {
            const float x = -2.0f + 11.0f * std::abs(std::sin(static_cast<float>(i) * 0.02f));
            world.teleport(sweeper.body, at({x, 0.5f, 0.5f}));
            world.setColliderPose(pad, at({x, 0.05f, 0.5f}), kUnitScale);
            world.step(kStep);
            contacts += world.begunContacts().size();
        }
        return contacts;
    };
    ASSERT_GT(sweep(480), 0u) << "warm-up: every pair has met at least once";

    std::size_t contacts = 0;
    long long made = 0;
    {
        const heap::AllocationWindow window;
        contacts = sweep(480);
        made = window.count();
    }
    EXPECT_EQ(made, 0);
    EXPECT_GT(contacts, 0u) << "the measured steps did report contacts";
}

}  // namespace
}  // namespace escort::physics
