/*
 * Converts vectors, rotations and rigid poses field by field in both directions; a pose has no
 * scale, so sizes must be applied to the shapes beforehand.
 */
#pragma once
// Conversions between the game's GLM types and Bullet's.

#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet/PhysicsTypes.h"

namespace escort::physics {

inline btVector3 toBullet(const glm::vec3& v)
{
    return {v.x, v.y, v.z};
}
inline btQuaternion toBullet(const glm::quat& q)
{
    return {q.x, q.y, q.z, q.w};
}
inline btTransform toBullet(const Pose& pose)
{
    return btTransform(toBullet(pose.rotation), toBullet(pose.position));
}

inline glm::vec3 toGlm(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}
inline glm::quat toGlm(const btQuaternion& q)
{
    // GLM's constructor takes w first, Bullet's takes it last; swapping them would silently give
    // another rotation.
    return {q.w(), q.x(), q.y(), q.z()};
}
inline Pose toPose(const btTransform& t)
{
    return {toGlm(t.getOrigin()), toGlm(t.getRotation())};
}

}  // namespace escort::physics
