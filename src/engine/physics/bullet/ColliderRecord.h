#pragma once
// A collider: a shape placed on a body or, without one, in the world where the binding puts it.

#include <cstdint>
#include <memory>
#include <optional>

#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet/ColliderShape.h"
#include "engine/physics/bullet/PhysicsTypes.h"

namespace escort::physics {

struct ColliderRecord {
    UserId user = 0;
    std::uint32_t serial = 0;  // creation order, which orders contact reports
    bool trigger = false;
    bool enabled = true;
    std::optional<std::uint32_t> bodySlot;
    Shape shape;
    glm::vec3 scale{1.0f};
    ScaledShape scaled;
    // Without a body: the shape's place in the world. On a body: its place relative to the body's
    // object origin, fixed when the collider was added.
    btTransform placement = btTransform::getIdentity();
    ColliderShapes shapes;
    std::unique_ptr<btCollisionObject> proxy;  // in the overlap world, with the exact shape
    std::unique_ptr<btCollisionObject> fixedSolid;  // without a body: its stand in the dynamics world

    bool solid() const { return !trigger; }
};

}  // namespace escort::physics
