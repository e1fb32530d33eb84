/*
 * Turns the pairs reported during a step into the list of those newly met. add() collects into
 * incoming_; finishStep() sorts that, drops repeats, walks it against the sorted pairs of the step
 * before, then swaps the two vectors. A step that repeats the last one in the same order skips all
 * of this.
 */
#include "engine/physics/bullet/ContactTracker.h"

#include <algorithm>
#include <utility>

namespace escort::physics {

bool ContactTracker::before(const Pair& x, const Pair& y)
{
    return x.first != y.first ? x.first < y.first : x.second < y.second;
}

bool ContactTracker::same(const Pair& x, const Pair& y)
{
    return x.first == y.first && x.second == y.second;
}

void ContactTracker::makeRoom(std::size_t pairs)
{
    if (incoming_.capacity() >= pairs) return;
    incoming_.reserve(pairs);
    touching_.reserve(pairs);
    lastIncoming_.reserve(pairs);
    begun_.reserve(pairs);
}

void ContactTracker::add(PairMember first, PairMember second)
{
    // The smaller serial goes first, so (7, 3) and (3, 7) both become the key (3, 7); each user
    // moves along with its serial.
    if (second.serial < first.serial) std::swap(first, second);
    incoming_.push_back({first.serial, second.serial, first.user, second.user});
}

void ContactTracker::finishStep()
{
    const bool sameAsLast = !lastIncoming_.empty() && incoming_.size() == lastIncoming_.size() &&
        std::equal(incoming_.begin(), incoming_.end(), lastIncoming_.begin(), [](const Pair& x, const Pair& y) {
            return same(x, y) && x.firstUser == y.firstUser && x.secondUser == y.secondUser;
        });
    // touching_ already holds this set sorted and stays as it is, but begun_ must be emptied or
    // the last step's meetings would be reported again.
    if (sameAsLast) {
        begun_.clear();
        incoming_.clear();
        return;
    }
    // Room to spare for what may come: assign() allocates just enough, every time a step brings
    // one pair more than ever before; and a fresh level begins every pair it has at once.
    if (lastIncoming_.capacity() < incoming_.size()) lastIncoming_.reserve(2 * incoming_.size());
    if (begun_.capacity() < incoming_.size()) begun_.reserve(2 * incoming_.size());
    lastIncoming_.assign(incoming_.begin(), incoming_.end());
    std::sort(incoming_.begin(), incoming_.end(), before);
    incoming_.erase(std::unique(incoming_.begin(), incoming_.end(), same), incoming_.end());

    begun_.clear();
    // Both lists are sorted, so `old` only moves forward. With (1,2), (3,4) before and (1,2),
    // (2,5) now, (1,2) matches, while (2,5) stops at (3,4) and has begun.
    auto old = touching_.begin();
    for (const Pair& pair : incoming_) {
        while (old != touching_.end() && before(*old, pair)) ++old;
        if (old == touching_.end() || !same(*old, pair)) begun_.push_back({pair.firstUser, pair.secondUser});
    }

    std::swap(touching_, incoming_);
    incoming_.clear();
}

void ContactTracker::forget(std::uint32_t serial)
{
    lastIncoming_.clear();
    // Erasing keeps the remaining pairs in order, which the walk in finishStep() relies on.
    std::erase_if(touching_, [serial](const Pair& p) { return p.first == serial || p.second == serial; });
}

}  // namespace escort::physics
