#pragma once
// Trigger contacts, found apart from the dynamics. Every collider in play has a proxy here with
// its exact shape. Triggers and solids are kept in two bounding-volume trees; a pair forms when
// the bounds of a trigger and another proxy meet and lasts while they overlap. Only what moved or
// came in since the last step is looked up in the trees, so a pile of debris costs nothing here
// until a trigger comes near it, and a trigger standing still finds nothing new by itself.
// Nothing here sleeps: resting debris is still seen by a dome sweeping through it. A pair whose
// two proxies have neither moved nor changed since its last test keeps that test's answer, so
// debris come to rest inside a trigger that stands still costs nothing either. Shapes are tested
// directly (ShapeTouch.h), without Bullet's contact algorithms.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace escort::physics {

// What a proxy says about itself, kept in the Bullet object's user indices.
struct ProxyTag {
    std::uint32_t colliderSlot = 0;
    std::uint32_t bodySlot = 0;
    bool onBody = false;
    bool trigger = false;
};

void tagProxy(btCollisionObject& proxy, const ProxyTag& tag);
ProxyTag proxyTag(const btCollisionObject& proxy);

struct ProxyOverlap {
    std::uint32_t firstSlot = 0;
    std::uint32_t secondSlot = 0;
};

class OverlapWorld {
public:
    OverlapWorld();
    ~OverlapWorld();
    OverlapWorld(const OverlapWorld&) = delete;
    OverlapWorld& operator=(const OverlapWorld&) = delete;

    // The proxy's tag decides which tree it goes in and which pairs it may form; change a tag
    // only while the proxy is out.
    void add(btCollisionObject& proxy);
    void remove(btCollisionObject& proxy);
    // The proxy was placed anew; its bounds follow. Every change of a proxy's place while it is
    // in comes through here (a change of shape takes it out and back in). `ahead`: how far it is
    // likely to go on before long, so that its leaf, when it must move, reaches that way too.
    void moved(const btCollisionObject& proxy, const btVector3& ahead = btVector3(0, 0, 0));

    // Room for this many touching pairs, taken now rather than in some later step of play.
    void makeRoom(std::size_t pairs) { overlaps_.reserve(pairs); }

    // The collider slots of each pair whose shapes touch or overlap now. The span lives until
    // the next call.
    std::span<const ProxyOverlap> findOverlaps();

private:
    struct Entry {
        btCollisionObject* object = nullptr;
        btDbvtNode* leaf = nullptr;
        btBroadphaseProxy handle;  // what the pair cache knows it by
        bool trigger = false;
        std::uint64_t changedIn = 0;  // the last round before which it was added or moved
        bool listed = false;  // in changed_
    };

    // Lets a pair through only when a trigger is in it and the two are not parts of one body.
    struct TriggerPairFilter final : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };

    // Whether the pair's shapes touch now; the answer of its last test when neither moved.
    bool touching(btBroadphasePair& pair, const Entry& a, const Entry& b) const;

    Entry& entryOf(const btCollisionObject& proxy) { return *entries_[proxyTag(proxy).colliderSlot]; }
    Entry& entryOf(const btBroadphaseProxy& handle) { return *entries_[handle.m_uniqueId - 1]; }
    btDbvt& treeOf(const Entry& entry) { return entry.trigger ? triggers_ : solids_; }
    void changed(Entry& entry);
    void meetNear(Entry& entry);

    TriggerPairFilter filter_;
    btHashedOverlappingPairCache pairs_;
    btDbvt triggers_;
    btDbvt solids_;
    btNodeStack searchStack_;
    std::vector<std::unique_ptr<Entry>> entries_;  // by collider slot; stable, the cache points in
    std::vector<Entry*> changed_;  // added or moved since the last round
    std::vector<ProxyOverlap> overlaps_;
    std::uint64_t round_ = 0;  // findOverlaps calls so far
};

}  // namespace escort::physics
