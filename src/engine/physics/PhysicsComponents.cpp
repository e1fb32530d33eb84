#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace escort {
namespace {
const bool rigidBody = registerComponent<RigidBody>("RigidBody");
const bool boxCollider = registerComponent<BoxCollider>("BoxCollider");
const bool sphereCollider = registerComponent<SphereCollider>("SphereCollider");
const bool capsuleCollider = registerComponent<CapsuleCollider>("CapsuleCollider");
}  // namespace
}  // namespace escort
