#pragma once
// A body: one Bullet rigid body carrying the solid shapes of its colliders. Bullet spins a body
// about its own frame, so that frame sits at the centre of mass of the parts, not at the object's
// origin; `centerOfMass` leads from one to the other.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/BlockPool.h"

#include "engine/physics/bullet/ColliderShape.h"

namespace escort::physics {

struct Body {
    std::uint32_t serial = 0;
    bool kinematic = false;
    bool gravity = true;
    bool rotationLocked = false;  // stays upright, as a runner does
    bool enabled = false;  // switched on: in the world, counted against its limits
    // Stepped by Bullet. A kinematic body with nothing solid has nothing to simulate and
    // nothing to meet there: it stays out, and its velocity is worked out beside it.
    bool inDynamics = false;
    // Steps to come in which such a body's velocity may still change: after a teleport it takes
    // the move over the step, one step later it is still again.
    int unsettled = 2;
    bool solid = false;  // carries at least one solid shape
    bool proxiesAtRest = false;  // asleep, and its overlap proxies already placed where it lies
    // Loose debris: a ball or a capsule of it is stepped by the debris world instead of Bullet.
    bool debris = false;
    bool inPile = false;  // stepped by the debris world
    // In the world's lists of bodies a step looks at (PhysicsWorld.h).
    bool listedRestless = false;
    bool listedUnsettled = false;
    bool listedInBullet = false;
    std::uint64_t stirredIn = 0;  // the last step that listed it as stirred
    float mass = 1.0f;
    btVector3 inertia{0, 0, 0};  // about the centre of mass, in the body's frame
    float halfThickness = 0.0f;  // of its thinnest solid part
    btTransform centerOfMass = btTransform::getIdentity();
    btTransform centerOfMassInverse = btTransform::getIdentity();
    std::unique_ptr<btCompoundShape> compound;  // when the parts are not exactly one
    std::unique_ptr<btRigidBody> rigid;
    // Slots, in the order they were added; from the world's own heap, as bodies join in play.
    std::vector<std::uint32_t, PoolAllocator<std::uint32_t>> colliders;

    btTransform objectTransform() const { return rigid->getWorldTransform() * centerOfMassInverse; }
};

// One solid collider of a body, placed relative to the object's origin.
struct SolidPart {
    const ScaledShape* scaled = nullptr;
    btCollisionShape* shape = nullptr;
    btTransform placement = btTransform::getIdentity();
};

// The shape, frame and inertia a body gets from its parts.
struct BodyFrame {
    std::unique_ptr<btCompoundShape> compound;  // owns nothing but the layout of the parts
    btCollisionShape* shape = nullptr;  // the compound, or the only part's own shape
    btTransform centerOfMass = btTransform::getIdentity();
    btVector3 inertia{0, 0, 0};
    float halfThickness = 0.0f;  // of the thinnest part
};

// Mass is spread over the parts by volume.
BodyFrame assembleBody(std::span<const SolidPart> parts, float mass);

}  // namespace escort::physics
