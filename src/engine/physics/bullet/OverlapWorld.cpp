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

// A leaf keeps the slot of its entry: entries move when their table grows.
void* leafData(std::uint32_t slot)
{
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(slot));
}

std::uint32_t slotOf(const btDbvtNode& leaf)
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(leaf.data));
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

OverlapWorld::~OverlapWorld()
{
    for (Entry& entry : entries_) {
        if (entry.leaf != nullptr) treeOf(entry).remove(entry.leaf);
    }
}

void OverlapWorld::makeRoom(std::size_t pairs)
{
    pairs_.reserve(pairs);
    freePairs_.reserve(pairs);
    overlaps_.reserve(pairs);
    overlapPairs_.reserve(pairs);
    moved_.reserve(entries_.size());
}

void OverlapWorld::makeRoomFor(std::size_t slots)
{
    entries_.reserve(slots);
    moved_.reserve(slots);
}

void OverlapWorld::add(btCollisionObject& proxy)
{
    const ProxyTag tag = proxyTag(proxy);
    const std::uint32_t slot = tag.colliderSlot;
    if (entries_.size() <= slot) entries_.resize(slot + 1);
    Entry& entry = entries_[slot];
    entry.object = &proxy;
    entry.tag = tag;
    entry.firstPair = kNone;
    entry.leaf = treeOf(entry).insert(boundsOf(proxy), leafData(slot));
    entry.leafMoved = true;
    listMoved(slot);
}

void OverlapWorld::remove(btCollisionObject& proxy)
{
    const std::uint32_t slot = proxyTag(proxy).colliderSlot;
    Entry& entry = entries_[slot];
    while (entry.firstPair != kNone) drop(entry.firstPair);
    treeOf(entry).remove(entry.leaf);
    entry.leaf = nullptr;
}

void OverlapWorld::moved(const btCollisionObject& proxy, const btVector3& ahead)
{
    const std::uint32_t slot = proxyTag(proxy).colliderSlot;
    Entry& entry = entries_[slot];
    btDbvtVolume bounds = boundsOf(proxy);
    listMoved(slot);
    // Still inside the bounds its leaf had, a proxy can meet nothing new: pairs form where
    // leaves meet, and one whose leaf moves into its own looks for it. Its pairs are tested again
    // all the same.
    if (entry.leaf->volume.Contain(bounds)) return;
    bounds.Expand(btVector3(kBoundsSlack, kBoundsSlack, kBoundsSlack));
    bounds.SignedExpand(ahead);
    treeOf(entry).update(entry.leaf, bounds);
    entry.leafMoved = true;
}

void OverlapWorld::listMoved(std::uint32_t slot)
{
    Entry& entry = entries_[slot];
    if (entry.listed) return;
    entry.listed = true;
    moved_.push_back(slot);
}

void OverlapWorld::pairUp(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t index;
    if (!freePairs_.empty()) {
        index = freePairs_.back();
        freePairs_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(pairs_.size());
        pairs_.emplace_back();
        freePairs_.reserve(pairs_.capacity());
    }
    Pair& pair = pairs_[index];
    pair = Pair{};
    pair.member[0] = a;
    pair.member[1] = b;
    for (int side = 0; side < 2; ++side) {
        Entry& entry = entries_[pair.member[side]];
        pair.next[side] = entry.firstPair;
        if (entry.firstPair != kNone) {
            Pair& head = pairs_[entry.firstPair];
            head.prev[head.side(pair.member[side])] = index;
        }
        entry.firstPair = index;
    }
}

void OverlapWorld::drop(std::uint32_t index)
{
    setTouching(index, false);
    Pair& pair = pairs_[index];
    for (int side = 0; side < 2; ++side) {
        const std::uint32_t slot = pair.member[side];
        if (pair.prev[side] != kNone) {
            Pair& before = pairs_[pair.prev[side]];
            before.next[before.side(slot)] = pair.next[side];
        } else {
            entries_[slot].firstPair = pair.next[side];
        }
        if (pair.next[side] != kNone) {
            Pair& after = pairs_[pair.next[side]];
            after.prev[after.side(slot)] = pair.prev[side];
        }
    }
    pair.member[0] = pair.member[1] = kNone;
    freePairs_.push_back(index);
}

void OverlapWorld::setTouching(std::uint32_t index, bool touching)
{
    Pair& pair = pairs_[index];
    if (touching == (pair.touchingAt != kNone)) return;
    if (touching) {
        pair.touchingAt = static_cast<std::uint32_t>(overlaps_.size());
        overlaps_.push_back({pair.member[0], pair.member[1]});
        overlapPairs_.push_back(index);
        return;
    }
    const std::uint32_t at = pair.touchingAt;
    pair.touchingAt = kNone;
    overlaps_[at] = overlaps_.back();
    overlapPairs_[at] = overlapPairs_.back();
    overlaps_.pop_back();
    overlapPairs_.pop_back();
    if (at < overlapPairs_.size()) pairs_[overlapPairs_[at]].touchingAt = at;
}

void OverlapWorld::test(Pair& pair, std::uint32_t index)
{
    pair.testedIn = round_;
    // The earlier slot first, always: two shapes within a hair of each other are decided by a
    // test that need not give the same answer both ways round.
    const std::uint32_t first = std::min(pair.member[0], pair.member[1]);
    const std::uint32_t second = std::max(pair.member[0], pair.member[1]);
    setTouching(index, shapesTouch(*entries_[first].object, *entries_[second].object));
}

// The pairs of a proxy whose leaf changed: those whose leaves have parted go, and new ones form
// with a trigger (anything, for a trigger) whose leaf it meets now. Pairs of proxies that stayed
// where they were are already there, or have no cause to be.
void OverlapWorld::meetNear(std::uint32_t slot)
{
    const std::uint64_t mark = ++marks_;
    for (std::uint32_t index = entries_[slot].firstPair; index != kNone;) {
        Pair& pair = pairs_[index];
        const int side = pair.side(slot);
        const std::uint32_t next = pair.next[side];
        Entry& other = entries_[pair.member[1 - side]];
        if (Intersect(entries_[slot].leaf->volume, other.leaf->volume))
            other.mark = mark;
        else
            drop(index);
        index = next;
    }
    struct Meet final : btDbvt::ICollide {
        Meet(OverlapWorld& world, std::uint32_t slot, std::uint64_t mark) : world(world), slot(slot), mark(mark) { }
        void Process(const btDbvtNode* leaf) override
        {
            const std::uint32_t found = slotOf(*leaf);
            if (found == slot) return;
            Entry& other = world.entries_[found];
            if (other.mark == mark) return;  // paired already
            const ProxyTag& tag = world.entries_[slot].tag;
            if (tag.onBody && other.tag.onBody && tag.bodySlot == other.tag.bodySlot) return;  // one body
            other.mark = mark;
            world.pairUp(slot, found);
        }
        OverlapWorld& world;
        std::uint32_t slot;
        std::uint64_t mark;
    };
    Meet meet(*this, slot, mark);
    const btDbvtVolume& volume = entries_[slot].leaf->volume;
    if (entries_[slot].tag.trigger) solids_.collideTVNoStackAlloc(solids_.m_root, volume, searchStack_, meet);
    triggers_.collideTVNoStackAlloc(triggers_.m_root, volume, searchStack_, meet);
}

std::span<const ProxyOverlap> OverlapWorld::findOverlaps()
{
    ++round_;
    // Leaves put in and moved one at a time leave a tree lopsided, and its searches long: a pass
    // of rebalancing a step keeps them short.
    triggers_.optimizeIncremental(1);
    solids_.optimizeIncremental(1);
    for (const std::uint32_t slot : moved_) {
        Entry& entry = entries_[slot];
        if (entry.leaf != nullptr && entry.leafMoved) meetNear(slot);
        entry.leafMoved = false;
    }
    // Every pair of what moved is tested again, once; the rest keep their answers.
    for (const std::uint32_t slot : moved_) {
        Entry& entry = entries_[slot];
        entry.listed = false;
        for (std::uint32_t index = entry.firstPair; index != kNone;) {
            Pair& pair = pairs_[index];
            const std::uint32_t next = pair.next[pair.side(slot)];
            if (pair.testedIn != round_) test(pair, index);
            index = next;
        }
    }
    moved_.clear();
    return overlaps_;
}

}  // namespace escort::physics
