#include "engine/physics/bullet/OverlapWorld.h"

#include <algorithm>
#include <new>

namespace escort::physics {
namespace {

// Shapes closer than a tenth of a millimetre count as touching: exact contact is at the mercy of
// rounding, and a resting box must still be seen by the trigger it sits on.
constexpr btScalar kTouchTolerance = 1e-4f;

// Bounds are kept this much larger than the shape, so that small moves leave the trees alone.
constexpr btScalar kBoundsSlack = 0.05f;

btDbvtVolume boundsOf(const btCollisionObject& object)
{
    btVector3 low;
    btVector3 high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    const btVector3 tolerance(kTouchTolerance, kTouchTolerance, kTouchTolerance);
    return btDbvtVolume::FromMM(low - tolerance, high + tolerance);
}

// A pair's test, and the answer it gave in the round it last ran. Made in the dispatcher's own
// pool, as Bullet's tests are, and freed by the pair cache with the pair.
class RememberedTest final : public btCollisionAlgorithm {
public:
    RememberedTest(btDispatcher& dispatcher, btCollisionAlgorithm& test)
        : btCollisionAlgorithm(btCollisionAlgorithmConstructionInfo(&dispatcher, -1)), test_(test)
    {
    }
    ~RememberedTest() override
    {
        test_.~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(&test_);
    }
    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
        const btDispatcherInfo& info, btManifoldResult* result) override
    {
        test_.processCollision(a, b, info, result);
    }
    btScalar calculateTimeOfImpact(btCollisionObject* a, btCollisionObject* b, const btDispatcherInfo& info,
        btManifoldResult* result) override
    {
        return test_.calculateTimeOfImpact(a, b, info, result);
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override { test_.getAllContactManifolds(manifolds); }

    std::uint64_t testedIn = 0;  // round of the last test; 0: never
    bool touching = false;

private:
    btCollisionAlgorithm& test_;
};

}  // namespace

void tagProxy(btCollisionObject& proxy, const ProxyTag& tag)
{
    proxy.setUserIndex(static_cast<int>(tag.colliderSlot));
    proxy.setUserIndex2(tag.onBody ? static_cast<int>(tag.bodySlot) + 1 : 0);
    proxy.setUserIndex3(tag.trigger ? 1 : 0);
}

ProxyTag proxyTag(const btCollisionObject& proxy)
{
    const int body = proxy.getUserIndex2();
    return {static_cast<std::uint32_t>(proxy.getUserIndex()), body > 0 ? static_cast<std::uint32_t>(body - 1) : 0u,
        body > 0, proxy.getUserIndex3() != 0};
}

bool OverlapWorld::TriggerPairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const
{
    const ProxyTag first = proxyTag(*static_cast<const btCollisionObject*>(a->m_clientObject));
    const ProxyTag second = proxyTag(*static_cast<const btCollisionObject*>(b->m_clientObject));
    if (!first.trigger && !second.trigger) return false;
    return !(first.onBody && second.onBody && first.bodySlot == second.bodySlot);
}

OverlapWorld::OverlapDispatcher::OverlapDispatcher(btCollisionConfiguration& configuration, OverlapWorld& world)
    : btCollisionDispatcher(&configuration), world_(world)
{
    setNearCallback(&OverlapDispatcher::testPair);
}

// Bullet's own near callback skips pairs whose objects both rest and keeps contact points from
// earlier steps. Here every step judges the pair afresh.
void OverlapWorld::OverlapDispatcher::testPair(
    btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
{
    auto& self = static_cast<OverlapDispatcher&>(dispatcher);
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const btCollisionObjectWrapper wrapA(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper wrapB(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
    if (pair.m_algorithm == nullptr) {
        btCollisionAlgorithm* test = dispatcher.findAlgorithm(&wrapA, &wrapB, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        if (test == nullptr) return;
        void* memory = dispatcher.allocateCollisionAlgorithm(sizeof(RememberedTest));
        pair.m_algorithm = new (memory) RememberedTest(dispatcher, *test);
    }
    auto& test = static_cast<RememberedTest&>(*pair.m_algorithm);
    const std::uint64_t round = self.world_.round_;
    const std::uint64_t changed = std::max(self.world_.entryOf(*a).changedIn, self.world_.entryOf(*b).changedIn);
    if (test.testedIn > changed) {
        if (test.touching) self.overlaps.push_back({proxyTag(*a).colliderSlot, proxyTag(*b).colliderSlot});
        return;
    }

    btManifoldResult result(&wrapA, &wrapB);
    result.m_closestPointDistanceThreshold = kTouchTolerance;
    test.processCollision(&wrapA, &wrapB, info, &result);

    self.manifolds_.resize(0);
    test.getAllContactManifolds(self.manifolds_);
    bool touching = false;
    for (int m = 0; m < self.manifolds_.size(); ++m) {
        btPersistentManifold& manifold = *self.manifolds_[m];
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            touching = touching || manifold.getContactPoint(p).getDistance() <= kTouchTolerance;
        }
        manifold.clearManifold();
    }
    test.testedIn = round;
    test.touching = touching;
    if (touching) self.overlaps.push_back({proxyTag(*a).colliderSlot, proxyTag(*b).colliderSlot});
}

OverlapWorld::OverlapWorld() : dispatcher_(configuration_, *this)
{
    capsuleBox_.registerWith(dispatcher_);
    pairs_.setOverlapFilterCallback(&filter_);
}

OverlapWorld::~OverlapWorld()
{
    for (const std::unique_ptr<Entry>& entry : entries_) {
        if (entry && entry->leaf != nullptr) remove(*entry->object);
    }
}

void OverlapWorld::add(btCollisionObject& proxy)
{
    const ProxyTag tag = proxyTag(proxy);
    if (entries_.size() <= tag.colliderSlot) entries_.resize(tag.colliderSlot + 1);
    std::unique_ptr<Entry>& entry = entries_[tag.colliderSlot];
    if (!entry) entry = std::make_unique<Entry>();
    entry->object = &proxy;
    entry->trigger = tag.trigger;
    entry->handle.m_clientObject = &proxy;
    entry->handle.m_uniqueId = static_cast<int>(tag.colliderSlot) + 1;
    entry->leaf = treeOf(*entry).insert(boundsOf(proxy), entry.get());
    entry->changedIn = round_;
}

void OverlapWorld::remove(btCollisionObject& proxy)
{
    Entry& entry = entryOf(proxy);
    pairs_.removeOverlappingPairsContainingProxy(&entry.handle, &dispatcher_);
    treeOf(entry).remove(entry.leaf);
    entry.leaf = nullptr;
}

void OverlapWorld::moved(const btCollisionObject& proxy)
{
    Entry& entry = entryOf(proxy);
    btDbvtVolume bounds = boundsOf(proxy);
    treeOf(entry).update(entry.leaf, bounds, kBoundsSlack);
    entry.changedIn = round_;
}

void OverlapWorld::meetNear(Entry& trigger)
{
    struct Meet final : btDbvt::ICollide {
        Meet(btHashedOverlappingPairCache& pairs, Entry& trigger) : pairs(pairs), trigger(trigger) { }
        void Process(const btDbvtNode* leaf) override
        {
            Entry& other = *static_cast<Entry*>(leaf->data);
            // Two triggers meet once, from the side of the one in the lower slot.
            if (other.trigger && other.handle.m_uniqueId <= trigger.handle.m_uniqueId) return;
            pairs.addOverlappingPair(&trigger.handle, &other.handle);
        }
        btHashedOverlappingPairCache& pairs;
        Entry& trigger;
    };
    Meet meet(pairs_, trigger);
    solids_.collideTVNoStackAlloc(solids_.m_root, trigger.leaf->volume, searchStack_, meet);
    triggers_.collideTVNoStackAlloc(triggers_.m_root, trigger.leaf->volume, searchStack_, meet);
}

std::span<const ProxyOverlap> OverlapWorld::findOverlaps()
{
    ++round_;
    for (const std::unique_ptr<Entry>& entry : entries_) {
        if (entry && entry->leaf != nullptr && entry->trigger) meetNear(*entry);
    }
    // Pairs stay while their bounds overlap, so each keeps its narrow-phase test from step to step.
    struct DropParted final : btOverlapCallback {
        explicit DropParted(OverlapWorld& world) : world(world) { }
        bool processOverlap(btBroadphasePair& pair) override
        {
            const Entry& a = world.entryOf(*static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
            const Entry& b = world.entryOf(*static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
            return !Intersect(a.leaf->volume, b.leaf->volume);
        }
        OverlapWorld& world;
    };
    DropParted dropParted(*this);
    pairs_.processAllOverlappingPairs(&dropParted, &dispatcher_);

    dispatcher_.overlaps.clear();
    dispatcher_.dispatchAllCollisionPairs(&pairs_, dispatchInfo_, &dispatcher_);
    return dispatcher_.overlaps;
}

}  // namespace escort::physics
