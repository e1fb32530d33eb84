#pragma once
// The words the physics backend speaks: poses, shapes, flags and opaque ids. Nothing here knows
// about scene objects; the binding translates its components into these.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace escort::physics {

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

enum class ShapeKind { Box, Sphere, Capsule };

// In the owning object's own axes, before the object's scale.
struct Shape {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 center{0.0f};  // offset from the object's origin
    glm::vec3 size{1.0f};  // box edge lengths
    float radius = 0.5f;  // sphere and capsule
    float height = 2.0f;  // capsule, total height including the caps
    int axis = 1;  // capsule axis: 0 x, 1 y, 2 z
};

struct BodySettings {
    bool kinematic = false;
    bool gravity = true;
    float mass = 1.0f;
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    bool lockRotation = false;
    bool debris = false;  // loose debris: comes to rest quickly and then stays put until stirred
};

// How much the dynamics takes at once.
struct WorldLimits {
    std::uint32_t solidObjects = 16384;  // bodies plus solid colliders without a body, at once
};

// The binding's name for a collider; handed back untouched in contacts.
using UserId = std::uint32_t;

// Handles: a slot plus the serial of the thing created in it, so a stale handle never reaches
// whatever later reuses the slot. Serial 0 is never issued.
struct BodyId {
    std::uint32_t slot = 0;
    std::uint32_t serial = 0;
    friend bool operator==(BodyId, BodyId) = default;
};

struct ColliderId {
    std::uint32_t slot = 0;
    std::uint32_t serial = 0;
    friend bool operator==(ColliderId, ColliderId) = default;
};

// Two colliders began to touch in the last step, at least one of them a trigger. `a` is the one
// created first.
struct ContactBegin {
    UserId a = 0;
    UserId b = 0;
    friend bool operator==(const ContactBegin&, const ContactBegin&) = default;
};

}  // namespace escort::physics
