#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// A body the physics world moves. Dynamic bodies fall (with gravity on) and collide; kinematic
// ones follow their object's transform. Game code switches the flags and sets the velocities; the
// physics system reads them before each step and writes the velocities back after it.
class RigidBody final : public Component {
public:
    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1.0f;
    Vec3 velocity{0.0f};
    Vec3 angularVelocity{0.0f};  // radians a second about each world axis
    bool freezeRotation = false;  // stays upright: for the hero and walking figures
    // Loose debris, in great numbers: smooth, it tips over and lies still, and once at rest it
    // stays put, costing nothing, until game code moves it or something strikes it hard. Read
    // when the body joins the world.
    bool debris = false;

    static void describe(TypeBuilder<RigidBody>& t)
    {
        t.field("isKinematic", &RigidBody::isKinematic)
            .field("useGravity", &RigidBody::useGravity)
            .field("mass", &RigidBody::mass)
            .field("velocity", &RigidBody::velocity)
            .field("angularVelocity", &RigidBody::angularVelocity)
            .field("freezeRotation", &RigidBody::freezeRotation)
            .field("debris", &RigidBody::debris);
    }

protected:
    // Joins and leaves the physics world with the running scene.
    void attach() override;
    void detach() override;
};

}  // namespace escort
