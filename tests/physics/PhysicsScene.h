/*
 * Builds small physics worlds in a few words and steps them while handing back the contacts
 * reported. The shape makers fill in just the fields their kind uses; addFloor and addThing pass
 * shapes and poses on to the world and return handles for later calls. stepOnce and run advance by
 * kStep and copy the contacts into a vector of their own, so a test can keep them across later
 * steps.
 */
#pragma once
// Small helpers for building tiny physics worlds in tests.

#include <ostream>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/bullet/PhysicsWorld.h"

namespace escort::physics {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ContactBegin. A failed comparison then prints (1, 2) instead of raw bytes.
inline void PrintTo(const ContactBegin& contact, std::ostream* out)
{
    *out << "(" << contact.a << ", " << contact.b << ")";
}

}  // namespace escort::physics

namespace escort::physics::scene {

inline constexpr float kStep = 1.0f / 60.0f;
inline constexpr glm::vec3 kUnitScale{1.0f};

inline Shape box(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f))
{
    Shape s;
    s.kind = ShapeKind::Box;
    s.size = size;
    s.center = center;
    return s;
}

inline Shape sphere(float radius, glm::vec3 center = glm::vec3(0.0f))
{
    Shape s;
    s.kind = ShapeKind::Sphere;
    s.radius = radius;
    s.center = center;
    return s;
}

inline Shape capsule(float radius, float height, int axis, glm::vec3 center = glm::vec3(0.0f))
{
    Shape s;
    s.kind = ShapeKind::Capsule;
    s.radius = radius;
    s.height = height;
    s.axis = axis;
    s.center = center;
    return s;
}

inline glm::quat turn(float degrees, glm::vec3 axis)
{
    // angleAxis expects a unit axis, so any length but zero may be passed in.
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

inline Pose at(glm::vec3 position, glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
{
    return {position, rotation};
}

// A floor whose top face is at y = top.
inline ColliderId addFloor(PhysicsWorld& world, UserId user, float top = 0.0f, float width = 40.0f)
{
    // The box is 1 thick, so its centre lies half a unit under the top: top = 5 puts it at 4.5,
    // spanning 4 to 5.
    return world.addCollider(
        user, box({width, 1.0f, width}), kUnitScale, at({0.0f, top - 0.5f, 0.0f}), false, std::nullopt);
}

// A body with one collider on the object's origin.
struct Thing {
    BodyId body;
    ColliderId collider;
};

inline Thing addThing(PhysicsWorld& world, UserId user, const Shape& shape, const Pose& pose,
    BodySettings settings = {}, bool trigger = false)
{
    const BodyId body = world.addBody(pose, settings);
    const ColliderId collider = world.addCollider(user, shape, kUnitScale, pose, trigger, body);
    return {body, collider};
}

inline std::vector<ContactBegin> stepOnce(PhysicsWorld& world)
{
    world.step(kStep);
    const auto begun = world.begunContacts();
    return {begun.begin(), begun.end()};
}

// Steps and returns every contact begun along the way, in order.
inline std::vector<ContactBegin> run(PhysicsWorld& world, int steps)
{
    std::vector<ContactBegin> all;
    for (int i = 0; i < steps; ++i) {
        world.step(kStep);
        all.insert(all.end(), world.begunContacts().begin(), world.begunContacts().end());
    }
    return all;
}

}  // namespace escort::physics::scene
