// Once a scene has played through, further steps allocate nothing on the heap.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>

#include "PhysicsScene.h"

namespace {

// Counts every global operator new in this test program. Bullet's own allocations go through
// btAlignedAlloc and are not counted; its pools are its business.
std::size_t heapAllocations = 0;

}  // namespace

void* operator new(std::size_t size)
{
    ++heapAllocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
// The standard library's temporary buffers (a stable sort, a merge in place) come this way.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    ++heapAllocations;
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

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

    const std::size_t before = heapAllocations;
    const std::size_t contacts = sweep(480);
    EXPECT_EQ(heapAllocations - before, 0u);
    EXPECT_GT(contacts, 0u) << "the measured steps did report contacts";
}

}  // namespace
}  // namespace escort::physics
