#include "engine/physics/bullet/OverlapWorld.h"

#include <algorithm>
#include <cstdint>

#include "engine/physics/bullet/ShapeTouch.h"

namespace escort::physics {
namespace {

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

// A pair's last answer, kept in the pair itself: the round of the test, doubled, plus the answer.
// Rounds start at 1, so a pair never tested holds 0.
struct Answer {
    std::uint64_t round = 0;
    bool touching = false;
};

Answer answerOf(const btBroadphasePair& pair)
{
    const auto kept = reinterpret_cast<std::uintptr_t>(pair.m_internalInfo1);
    return {kept >> 1, (kept & 1u) != 0};
}

void keep(btBroadphasePair& pair, Answer answer)
{
    pair.m_internalInfo1 =
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(answer.round << 1 | (answer.touching ? 1u : 0u)));
}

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

bool OverlapWorld::touching(btBroadphasePair& pair, const Entry& first, const Entry& second) const
{
    const Answer last = answerOf(pair);
    if (last.round > std::max(first.changedIn, second.changedIn)) return last.touching;
    const bool touch = shapesTouch(*first.object, *second.object);
    keep(pair, {round_, touch});
    return touch;
}

OverlapWorld::OverlapWorld()
{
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
    pairs_.removeOverlappingPairsContainingProxy(&entry.handle, nullptr);
    treeOf(entry).remove(entry.leaf);
    entry.leaf = nullptr;
}

void OverlapWorld::moved(const btCollisionObject& proxy, const btVector3& ahead)
{
    Entry& entry = entryOf(proxy);
    btDbvtVolume bounds = boundsOf(proxy);
    entry.changedIn = round_;
    // Still inside the bounds its leaf had, a proxy can meet nothing new: pairs form where
    // leaves meet, and one that moves into its leaf looks for its own. Its pairs are tested
    // again all the same.
    if (entry.leaf->volume.Contain(bounds)) return;
    bounds.Expand(btVector3(kBoundsSlack, kBoundsSlack, kBoundsSlack));
    bounds.SignedExpand(ahead);
    treeOf(entry).update(entry.leaf, bounds);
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
            if (world.touching(pair, a, b))
                world.overlaps_.push_back({proxyTag(*a.object).colliderSlot, proxyTag(*b.object).colliderSlot});
            return false;
        }
        OverlapWorld& world;
    };
    overlaps_.clear();
    Visit visit(*this);
    pairs_.processAllOverlappingPairs(&visit, nullptr);
    return overlaps_;
}

}  // namespace escort::physics
