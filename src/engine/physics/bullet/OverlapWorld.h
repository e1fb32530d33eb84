#pragma once
// Trigger contacts, found apart from the dynamics. Every collider in play has a proxy here with
// its exact shape. Triggers and solids are kept in two bounding-volume trees; a pair forms when
// the bounds of a trigger and another proxy meet and lasts while they overlap. Only what moved or
// came in since the last step is looked up in the trees, so a pile of debris costs nothing here
// until a trigger comes near it, and a trigger standing still finds nothing new by itself.
// Nothing here sleeps: resting debris is still seen by a dome sweeping through it. Each proxy
// knows its pairs, and a step tests again only the pairs of what moved: the others keep their
// answer, so debris come to rest inside a trigger that stands still costs nothing either, and a
// step in which little moves costs little however many pairs there are. Shapes are tested
// directly (ShapeTouch.h), without Bullet's contact algorithms.

#include <cstdint>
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
    OverlapWorld() = default;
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

    // Room for this many pairs, taken now rather than in some later step of play.
    void makeRoom(std::size_t pairs);
    // Room for proxies of colliders in slots below this.
    void makeRoomFor(std::size_t slots);

    // The collider slots of each pair whose shapes touch or overlap now, in no particular order.
    // The span lives until the next call.
    std::span<const ProxyOverlap> findOverlaps();

private:
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};

    struct Entry {
        btCollisionObject* object = nullptr;
        btDbvtNode* leaf = nullptr;
        ProxyTag tag;
        std::uint32_t firstPair = kNone;  // its pairs, linked through Pair::next
        std::uint64_t mark = 0;  // the meetNear that last counted it as met already
        bool listed = false;  // in moved_
        bool leafMoved = false;  // its leaf was put in or changed since the last round
    };

    // Two proxies whose leaves overlap, one of them a trigger; linked into the lists of both.
    struct Pair {
        std::uint32_t member[2] = {kNone, kNone};  // entry slots
        std::uint32_t next[2] = {kNone, kNone};  // the next pair in each member's list
        std::uint32_t prev[2] = {kNone, kNone};
        std::uint32_t touchingAt = kNone;  // its place in overlaps_ while its shapes touch
        std::uint64_t testedIn = 0;  // the round of its last test
        int side(std::uint32_t slot) const { return member[0] == slot ? 0 : 1; }
    };

    btDbvt& treeOf(const Entry& entry) { return entry.tag.trigger ? triggers_ : solids_; }
    void listMoved(std::uint32_t slot);
    void meetNear(std::uint32_t slot);
    void pairUp(std::uint32_t a, std::uint32_t b);
    void drop(std::uint32_t pair);
    void test(Pair& pair, std::uint32_t index);
    void setTouching(std::uint32_t pair, bool touching);

    btDbvt triggers_;
    btDbvt solids_;
    btNodeStack searchStack_;
    std::vector<Entry> entries_;  // by collider slot
    std::vector<Pair> pairs_;
    std::vector<std::uint32_t> freePairs_;
    std::vector<std::uint32_t> moved_;  // slots moved or come in since the last round
    std::vector<ProxyOverlap> overlaps_;  // the pairs touching now
    std::vector<std::uint32_t> overlapPairs_;  // which pair each of overlaps_ is
    std::uint64_t round_ = 0;  // findOverlaps calls so far
    std::uint64_t marks_ = 0;
};

}  // namespace escort::physics
