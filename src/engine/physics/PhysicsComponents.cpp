/*
 * Registers the physics components by name and carries their changes to the physics system.
 * Joining and leaving go through attach and detach; between them, a setter stores its value and
 * reports the component's slot. The report says which component changed, not which field.
 */
#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"

namespace escort {
namespace {
// These constants exist for their initialisers: the registration runs when this file's statics are
// initialised, and nothing here reads the results.
const bool rigidBody = registerComponent<RigidBody>("RigidBody");
const bool boxCollider = registerComponent<BoxCollider>("BoxCollider");
const bool sphereCollider = registerComponent<SphereCollider>("SphereCollider");
const bool capsuleCollider = registerComponent<CapsuleCollider>("CapsuleCollider");

// A field set to what it holds changes nothing, and tells nobody.
template <class T, class Changed> void assign(T& field, T value, Changed&& changed)
{
    if (field == value) return;
    // Stored before the report, so whoever is told already finds the new value in the field.
    field = value;
    changed();
}
}  // namespace

void RigidBody::attach()
{
    engine().physics().add(*this);
}

void RigidBody::detach()
{
    engine().physics().remove(*this);
}

void RigidBody::changed()
{
    // Outside the physics world there is no slot to report, so the value just stays in the field.
    if (slot_ != kNotInWorld) engine().physics().bodyChanged(slot_);
}

void RigidBody::setKinematic(bool kinematic)
{
    assign(isKinematic_, kinematic, [this] { changed(); });
}

void RigidBody::setUseGravity(bool gravity)
{
    assign(useGravity_, gravity, [this] { changed(); });
}

void RigidBody::setVelocity(Vec3 velocity)
{
    assign(velocity_, velocity, [this] { changed(); });
}

void RigidBody::setAngularVelocity(Vec3 velocity)
{
    assign(angularVelocity_, velocity, [this] { changed(); });
}

void RigidBody::setFreezeRotation(bool frozen)
{
    assign(freezeRotation_, frozen, [this] { changed(); });
}

void Collider::attach()
{
    engine().physics().add(*this);
}

void Collider::detach()
{
    engine().physics().remove(*this);
}

void Collider::changed()
{
    if (slot_ != kNotInWorld) engine().physics().colliderChanged(slot_);
}

void Collider::setEnabled(bool enabled)
{
    assign(enabled_, enabled, [this] { changed(); });
}

void Collider::setTrigger(bool trigger)
{
    assign(isTrigger_, trigger, [this] { changed(); });
}

void Collider::setCenter(Vec3 center)
{
    assign(center_, center, [this] { changed(); });
}

void BoxCollider::setSize(Vec3 size)
{
    assign(size_, size, [this] { changed(); });
}

void SphereCollider::setRadius(float radius)
{
    // On a new sphere, setRadius(0.5f) equals the default and ends in assign; setRadius(0.75f)
    // stores it and, in the world, reports the slot once.
    assign(radius_, radius, [this] { changed(); });
}

void CapsuleCollider::setRadius(float radius)
{
    assign(radius_, radius, [this] { changed(); });
}

void CapsuleCollider::setHeight(float height)
{
    // The radius stays as it is: going from height 2 to 3 at radius 0.5 stretches the straight
    // part from 1 to 2.
    assign(height_, height, [this] { changed(); });
}

void CapsuleCollider::setDirection(std::int32_t direction)
{
    assign(direction_, direction, [this] { changed(); });
}

}  // namespace escort
