#pragma once
// What our own contact tests share: a collision algorithm that keeps its one contact manifold
// (made for the pair, in the order given, unless the dispatcher handed one over) and never
// asks for a time of impact.

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>

namespace escort::physics {

class OwnManifold : public btActivatingCollisionAlgorithm {
public:
    // `a` and `b`: the pair's objects in the order its contacts are to read.
    OwnManifold(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* first,
        const btCollisionObjectWrapper* second, const btCollisionObject* a, const btCollisionObject* b)
        : btActivatingCollisionAlgorithm(info, first, second), manifold_(info.m_manifold)
    {
        if (manifold_ == nullptr && m_dispatcher->needsCollision(a, b)) {
            manifold_ = m_dispatcher->getNewManifold(a, b);
            ownManifold_ = true;
        }
    }
    ~OwnManifold() override
    {
        if (ownManifold_ && manifold_ != nullptr) m_dispatcher->releaseManifold(manifold_);
    }

    btScalar calculateTimeOfImpact(
        btCollisionObject*, btCollisionObject*, const btDispatcherInfo&, btManifoldResult*) override
    {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override
    {
        if (ownManifold_ && manifold_ != nullptr) manifolds.push_back(manifold_);
    }

protected:
    btPersistentManifold* manifold() const noexcept { return manifold_; }
    // A manifold of our own is ours to refresh after adding points to it.
    bool ownsManifold() const noexcept { return ownManifold_; }

private:
    btPersistentManifold* manifold_ = nullptr;
    bool ownManifold_ = false;
};

}  // namespace escort::physics
