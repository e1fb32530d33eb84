#pragma once
// Remembers which collider pairs touched at the end of the last step, so that only new meetings
// are reported. Pairs are keyed by creation serials, never by addresses, which keeps the order of
// reports the same from run to run.
//
// Each pair is kept from step to step, stamped with the last step that saw it touch: a pair seen
// now whose stamp is not the step before began now, and a pair left unseen has ended; neither
// needs the pairs sorted, only the few that begin are. Pairs long ended are cleared out now and
// then, all at once.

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
    ContactTracker();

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
    // A pair's key: the smaller serial above, the larger below. Serials start at 1, so no pair's
    // key is 0, which marks a free place.
    struct Pair {
        std::uint64_t key = 0;
        UserId firstUser = 0;
        UserId secondUser = 0;
        std::uint64_t seenIn = 0;  // the last step that saw it touch
    };
    struct Began {
        std::uint64_t key = 0;
        ContactBegin contact;
    };

    static std::size_t placeOf(const std::vector<Pair>& table, std::uint64_t key);
    // Keeps only the pairs seen in this step or the one before, in a table of `places` places.
    void clearOut(std::size_t places);

    std::vector<Pair> pairs_;  // open addressing, a power of two long, at most half full
    std::vector<std::uint32_t> filled_;  // the places in use
    // Room for clearOut to copy into, kept empty.
    std::vector<Pair> spare_;
    std::vector<std::uint32_t> spareFilled_;
    std::size_t seen_ = 0;  // distinct pairs seen in this step
    // The step being collected. A forgotten pair is stamped 0, never the step before another.
    std::uint64_t step_ = 2;
    std::vector<Began> began_;
    std::vector<ContactBegin> begun_;
};

}  // namespace escort::physics
