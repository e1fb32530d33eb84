#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"

namespace escort {
namespace {
const bool rigidBody = registerComponent<RigidBody>("RigidBody");
const bool boxCollider = registerComponent<BoxCollider>("BoxCollider");
const bool sphereCollider = registerComponent<SphereCollider>("SphereCollider");
const bool capsuleCollider = registerComponent<CapsuleCollider>("CapsuleCollider");
}  // namespace

void RigidBody::attach()
{
    engine().physics().add(*this);
}

void RigidBody::detach()
{
    engine().physics().remove(*this);
}

void Collider::attach()
{
    engine().physics().add(*this);
}

void Collider::detach()
{
    engine().physics().remove(*this);
}

}  // namespace escort
