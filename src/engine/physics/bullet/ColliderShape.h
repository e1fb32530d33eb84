#pragma once
// A collider's shape with the object's scale applied, and the Bullet shapes built from it.

#include <memory>

#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet/PhysicsTypes.h"

namespace escort::physics {

// In metres, in the object's axes.
struct ScaledShape {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 center{0.0f};  // offset from the object's origin
    glm::vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;  // sphere, capsule
    float spine = 0.0f;  // capsule: distance between the centres of its two caps
    int axis = 1;  // capsule
};

// Box size times scale; sphere radius times the largest scale component; capsule radius times
// the larger cross-axis scale and height times the scale along its axis. Mirroring is ignored.
ScaledShape scaleShape(const Shape& shape, glm::vec3 objectScale);

float volumeOf(const ScaledShape& shape);

// Half of the shape's thinnest dimension: how far it may move in one step without tunnelling.
float halfThickness(const ScaledShape& shape);

// Where the shape sits relative to the object's origin.
btTransform shapeOffset(const ScaledShape& shape);

// Every collider owns two Bullet shapes of the same size. The solid one keeps Bullet's usual
// collision margin, which stacking needs; the exact one, for trigger overlap, keeps the margin
// of boxes tiny so their corners stay sharp. Spheres and capsules are exact either way.
struct ColliderShapes {
    std::unique_ptr<btCollisionShape> solid;
    std::unique_ptr<btCollisionShape> exact;
};

ColliderShapes makeColliderShapes(const ScaledShape& shape);

}  // namespace escort::physics
