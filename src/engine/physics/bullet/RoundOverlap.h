#pragma once
// Whether spheres touch capsules, boxes and each other, and capsules each other, worked out
// directly for trigger overlaps: a capsule is a segment grown by its radius, a sphere a point
// grown by its, so their distance is that of the closest points of two segments (or of a point
// and a box) less the radii. Bullet's general convex test gets there by an iterative search, and
// by a second one for a depth the triggers never ask for whenever the two already overlap: which
// is what the dome does every step, sunk in the road and full of debris.

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet/OwnManifold.h"

namespace escort::physics {

class RoundOverlap final : public OwnManifold {
public:
    RoundOverlap(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* first,
        const btCollisionObjectWrapper* second);

    // One contact at the closest points, on the second shape, its normal toward the first.
    void processCollision(const btCollisionObjectWrapper* first, const btCollisionObjectWrapper* second,
        const btDispatcherInfo& info, btManifoldResult* result) override;

    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
            const btCollisionObjectWrapper* first, const btCollisionObjectWrapper* second) override;
    };

private:
};

// The closest points of segments [p0, p1] and [q0, q1] (either may be a single point): the
// parameters along each, from 0 at the first end to 1 at the second.
struct SegmentsClosest {
    btScalar s = 0.0f;
    btScalar t = 0.0f;
};
SegmentsClosest closestOnSegments(const btVector3& p0, const btVector3& p1, const btVector3& q0, const btVector3& q1);

// Makes the dispatcher use RoundOverlap for sphere-capsule, sphere-box and capsule-capsule pairs.
// For the trigger overlaps only: the dynamics keeps Bullet's own tests, which stacking is tuned to.
struct RoundOverlapRegistration {
    RoundOverlap::CreateFunc create;
    void registerWith(btCollisionDispatcher& dispatcher);
};

}  // namespace escort::physics
