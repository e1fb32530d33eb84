// Once a scene has played through, further steps allocate nothing on the heap; and once a scene
// has loaded, frames that clone objects with colliders and behaviours, start their routines and
// destroy them take all of it from the world's own heap.

#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsScene.h"
#include "engine/physics/Collider.h"
#include "support/CountedAllocations.h"
#include "support/TestWorld.h"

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

// Goes away a little after it is made.
class Fleeting final : public Behaviour {
public:
    static void describe(TypeBuilder<Fleeting>& t) { t.routine<&Fleeting::fade>("fade"); }
    Routine fade()
    {
        co_await Wait{0.05f};
        engine().destroy(object());
    }
};
const bool registered = registerComponent<Fleeting>("Fleeting");

TEST(SteadyState, FramesThatCloneAndStartRoutinesAllocateNothingOnceTheSceneHasLoaded)
{
    ASSERT_TRUE(registered);
    test::TestWorld world;
    world.load(R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "scale": [40, 1, 40], "components": [{"type": "BoxCollider"}]},
        {"name": "Shot", "position": [0, 1, 0], "children": [{"name": "Spark", "active": false}],
         "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "Fleeting"}]}]})");
    world.frames(2);
    const SceneObject& shot = world.object("Shot");
    long long made = 0;
    int cloned = 0;
    {
        const heap::AllocationWindow window;
        for (int frame = 0; frame < 120; ++frame) {
            SceneObject& copy = world.engine.clone(shot, Vec3(float(frame % 9), 1.0f, 0.0f), kNoRotation);
            copy.component<Fleeting>().startRoutine("fade");
            ++cloned;
            world.frames(1);
        }
        made = window.count();
    }
    EXPECT_EQ(made, 0);
    EXPECT_EQ(cloned, 120);
    EXPECT_LT(world.engine.roots().size(), 10u) << "the copies went as they came";
}

}  // namespace
}  // namespace escort::physics
