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
    btScalar calculateTimeOfImpact(
        btCollisionObject* a, btCollisionObject* b, const btDispatcherInfo& info, btManifoldResult* result) override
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
}

// Bullet's own near callback skips pairs whose objects both rest and keeps contact points from
// earlier steps. Here every pair is judged afresh whenever either of its proxies has changed.
bool OverlapWorld::OverlapDispatcher::touching(
    btBroadphasePair& pair, const Entry& first, const Entry& second, const btDispatcherInfo& info)
{
    auto* test = static_cast<RememberedTest*>(pair.m_algorithm);
    if (test != nullptr && test->testedIn > std::max(first.changedIn, second.changedIn)) return test->touching;

    const btCollisionObject* a = first.object;
    const btCollisionObject* b = second.object;
    const btCollisionObjectWrapper wrapA(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper wrapB(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
    if (test == nullptr) {
        btCollisionAlgorithm* found = findAlgorithm(&wrapA, &wrapB, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        if (found == nullptr) return false;
        void* memory = allocateCollisionAlgorithm(sizeof(RememberedTest));
        test = new (memory) RememberedTest(*this, *found);
        pair.m_algorithm = test;
    }

    btManifoldResult result(&wrapA, &wrapB);
    result.m_closestPointDistanceThreshold = kTouchTolerance;
    test->processCollision(&wrapA, &wrapB, info, &result);

    manifolds_.resize(0);
    test->getAllContactManifolds(manifolds_);
    bool touching = false;
    for (int m = 0; m < manifolds_.size(); ++m) {
        btPersistentManifold& manifold = *manifolds_[m];
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            touching = touching || manifold.getContactPoint(p).getDistance() <= kTouchTolerance;
        }
        manifold.clearManifold();
    }
    test->testedIn = world_.round_;
    test->touching = touching;
    return touching;
}

OverlapWorld::OverlapWorld() : dispatcher_(configuration_, *this)
{
    capsuleBox_.registerWith(dispatcher_);
    roundShapes_.registerWith(dispatcher_);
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
    changed(*entry);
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
    changed(entry);
}

void OverlapWorld::changed(Entry& entry)
{
    entry.changedIn = round_;
    if (entry.listed) return;
    entry.listed = true;
    changed_.push_back(&entry);
}

// New pairs of a proxy that moved or came in: a trigger with anything, anything else with the
// triggers. Pairs of proxies that stayed where they were are already there, or have no cause to be.
void OverlapWorld::meetNear(Entry& entry)
{
    struct Meet final : btDbvt::ICollide {
        Meet(btHashedOverlappingPairCache& pairs, Entry& entry) : pairs(pairs), entry(entry) { }
        void Process(const btDbvtNode* leaf) override
        {
            Entry& other = *static_cast<Entry*>(leaf->data);
            if (&other != &entry) pairs.addOverlappingPair(&entry.handle, &other.handle);
        }
        btHashedOverlappingPairCache& pairs;
        Entry& entry;
    };
    Meet meet(pairs_, entry);
    if (entry.trigger) solids_.collideTVNoStackAlloc(solids_.m_root, entry.leaf->volume, searchStack_, meet);
    triggers_.collideTVNoStackAlloc(triggers_.m_root, entry.leaf->volume, searchStack_, meet);
}

std::span<const ProxyOverlap> OverlapWorld::findOverlaps()
{
    ++round_;
    for (Entry* entry : changed_) {
        entry->listed = false;
        if (entry->leaf != nullptr) meetNear(*entry);
    }
    changed_.clear();

    // One pass over the pairs: those whose bounds have parted go, the rest are tested. Pairs stay
    // while their bounds overlap, so each keeps its test from step to step.
    struct Visit final : btOverlapCallback {
        explicit Visit(OverlapWorld& world) : world(world) { }
        bool processOverlap(btBroadphasePair& pair) override
        {
            const Entry& a = world.entryOf(*pair.m_pProxy0);
            const Entry& b = world.entryOf(*pair.m_pProxy1);
            if (!Intersect(a.leaf->volume, b.leaf->volume)) return true;
            if (world.dispatcher_.touching(pair, a, b, world.dispatchInfo_))
                world.overlaps_.push_back({proxyTag(*a.object).colliderSlot, proxyTag(*b.object).colliderSlot});
            return false;
        }
        OverlapWorld& world;
    };
    overlaps_.clear();
    Visit visit(*this);
    pairs_.processAllOverlappingPairs(&visit, &dispatcher_);
    return overlaps_;
}

}  // namespace escort::physics
