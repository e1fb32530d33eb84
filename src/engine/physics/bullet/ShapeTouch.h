#pragma once
// Whether two collider shapes touch, for the trigger overlaps: boxes, spheres and capsules, the
// shapes colliders are made of, each against each, worked out directly. A capsule is a segment
// grown by its radius and a sphere a point grown by its, so their distance is that of the closest
// points of two segments (or of a point and a box) less the radii; boxes against boxes are tried
// on the fifteen axes that can separate them. Asking Bullet instead costs a contact algorithm and
// a manifold per pair, contact points added, refreshed and cleared every time, and for two boxes
// a full clipping of faces: several times the answer, and the runner's squad asks it of every
// slot box against the road every step.
//
// Round shapes and capsules on boxes touch within kTouchTolerance; boxes touch where Bullet's box
// test finds a contact, which it is asked only for boxes within a hair of meeting. That test need
// not give the same answer both ways round: callers that want the same answer every time ask in
// a fixed order.

#include <btBulletCollisionCommon.h>

namespace escort::physics {

// Shapes closer than a tenth of a millimetre count as touching: exact contact is at the mercy of
// rounding, and a resting ball must still be seen by the trigger it sits on.
inline constexpr btScalar kTouchTolerance = 1e-4f;

// The collision objects must carry boxes, spheres or capsules.
bool shapesTouch(const btCollisionObject& first, const btCollisionObject& second);

// The closest points of segments [p0, p1] and [q0, q1] (either may be a single point): the
// parameters along each, from 0 at the first end to 1 at the second.
struct SegmentsClosest {
    btScalar s = 0.0f;
    btScalar t = 0.0f;
};
SegmentsClosest closestOnSegments(const btVector3& p0, const btVector3& p1, const btVector3& q0, const btVector3& q1);

}  // namespace escort::physics
