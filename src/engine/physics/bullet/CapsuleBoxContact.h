#pragma once
// Contacts between a capsule and a box, worked out directly rather than by Bullet's general
// convex test. A capsule log lying on a floor box gets a contact under each end at once, so
// piles of them stand firm, and it costs a fraction of the general test.

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet/OwnManifold.h"

namespace escort::physics {

// A contact of a capsule with a box, in the box's own frame: the outward normal of the box, the
// point on its surface and the signed distance of the capsule's surface (negative inside).
struct BoxContact {
    btVector3 normal{0, 1, 0};
    btVector3 surface{0, 0, 0};
    btScalar distance = 0.0f;
};

// The contacts of a capsule, its spine from `end0` to `end1` in the frame of a box of half
// extents `half` centred on the origin: where the spine dips clearly deeper than both its ends
// (a capsule across an edge), then under each end. Returns how many it put in `out`.
int capsuleAgainstBox(
    const btVector3& end0, const btVector3& end1, btScalar radius, const btVector3& half, BoxContact (&out)[3]);

class CapsuleBoxContact final : public OwnManifold {
public:
    CapsuleBoxContact(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* first,
        const btCollisionObjectWrapper* second, bool boxFirst);

    void processCollision(const btCollisionObjectWrapper* first, const btCollisionObjectWrapper* second,
        const btDispatcherInfo& info, btManifoldResult* result) override;

    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
            const btCollisionObjectWrapper* first, const btCollisionObjectWrapper* second) override;
    };

private:
    bool boxFirst_ = false;
};

// Makes the dispatcher use CapsuleBoxContact for capsule-box pairs, whichever comes first.
// The create functions must outlive the dispatcher's use of them.
struct CapsuleBoxRegistration {
    CapsuleBoxContact::CreateFunc capsuleFirst;
    CapsuleBoxContact::CreateFunc boxFirst;
    void registerWith(btCollisionDispatcher& dispatcher);
};

}  // namespace escort::physics
