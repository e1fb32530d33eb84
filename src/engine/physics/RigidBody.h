#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace escort {

class PhysicsSystem;

// A body the physics world moves. Dynamic bodies fall (with gravity on) and collide; kinematic
// ones follow their object's transform. Game code switches the flags and sets the velocities
// through the setters, which tell the physics system what changed: it takes them up before the
// next step, and writes the velocities back after it.
class RigidBody final : public Component {
public:
    float mass = 1.0f;  // read when the body joins the world
    // Loose debris, in great numbers: smooth, it tips over and lies still, and once at rest it
    // stays put, costing nothing, until game code moves it or something strikes it hard. Read
    // when the body joins the world.
    bool debris = false;

    bool isKinematic() const noexcept { return isKinematic_; }
    void setKinematic(bool kinematic);
    bool useGravity() const noexcept { return useGravity_; }
    void setUseGravity(bool gravity);
    Vec3 velocity() const noexcept { return velocity_; }
    void setVelocity(Vec3 velocity);
    // Radians a second about each world axis.
    Vec3 angularVelocity() const noexcept { return angularVelocity_; }
    void setAngularVelocity(Vec3 velocity);
    // Stays upright: for the hero and walking figures.
    bool freezeRotation() const noexcept { return freezeRotation_; }
    void setFreezeRotation(bool frozen);

    static void describe(TypeBuilder<RigidBody>& t)
    {
        t.field("isKinematic", &RigidBody::isKinematic_)
            .field("useGravity", &RigidBody::useGravity_)
            .field("mass", &RigidBody::mass)
            .field("velocity", &RigidBody::velocity_)
            .field("angularVelocity", &RigidBody::angularVelocity_)
            .field("freezeRotation", &RigidBody::freezeRotation_)
            .field("debris", &RigidBody::debris);
    }

protected:
    // Joins and leaves the physics world with the running scene.
    void attach() override;
    void detach() override;

private:
    friend class PhysicsSystem;
    static constexpr std::uint32_t kNotInWorld = ~std::uint32_t{0};

    void changed();

    bool isKinematic_ = false;
    bool useGravity_ = true;
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    bool freezeRotation_ = false;
    std::uint32_t slot_ = kNotInWorld;  // its place in the physics system, while it is in the world
};

}  // namespace escort
