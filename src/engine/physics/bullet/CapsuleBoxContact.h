#pragma once
// Contacts between a capsule and a box, worked out directly rather than by Bullet's general
// convex test. A capsule log lying on a floor box gets a contact under each end at once, so
// piles of them stand firm, and it costs a fraction of the general test.

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet/OwnManifold.h"

namespace escort::physics {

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
