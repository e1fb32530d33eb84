#pragma once
// Remembers which collider pairs touched at the end of the last step, so that only new meetings
// are reported. Pairs are keyed by creation serials, never by addresses, which keeps the order of
// reports the same from run to run.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/bullet/PhysicsTypes.h"

namespace escort::physics {

struct PairMember {
    std::uint32_t serial = 0;  // creation order of the collider
    UserId user = 0;
};

class ContactTracker {
public:
    // Room for this many touching pairs, taken now rather than in some later step of play.
    void makeRoom(std::size_t pairs);

    // Collect this step's touching pairs with add(), then call finishStep().
    void add(PairMember first, PairMember second);
    void finishStep();

    // Pairs that touch now and did not at the end of the previous step, sorted by the creation
    // serials of (earlier collider, later collider).
    std::span<const ContactBegin> begun() const { return begun_; }

    // The collider left the world or changed its nature: its pairs will count as new meetings.
    void forget(std::uint32_t serial);

private:
    struct Pair {
        std::uint32_t first = 0;  // the smaller serial
        std::uint32_t second = 0;
        UserId firstUser = 0;
        UserId secondUser = 0;
    };
    static bool before(const Pair& x, const Pair& y);
    static bool same(const Pair& x, const Pair& y);

    std::vector<Pair> touching_;  // sorted, as of the end of the last step
    std::vector<Pair> incoming_;  // being collected for this step
    // The last step's pairs as they came, unsorted: a step that brings exactly the same begins
    // nothing, without sorting them again. Emptied by forget(), after which it would lie.
    std::vector<Pair> lastIncoming_;
    std::vector<ContactBegin> begun_;
};

}  // namespace escort::physics
