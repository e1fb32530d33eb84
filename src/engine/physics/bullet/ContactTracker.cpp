#include "engine/physics/bullet/ContactTracker.h"

#include <algorithm>
#include <utility>

namespace escort::physics {

namespace {

constexpr std::size_t kLeastPlaces = 64;

}  // namespace

ContactTracker::ContactTracker()
{
    clearOut(kLeastPlaces);
}

void ContactTracker::makeRoom(std::size_t pairs)
{
    std::size_t places = pairs_.size();
    while (places < 2 * pairs) places *= 2;
    if (places != pairs_.size()) clearOut(places);
    if (began_.capacity() < pairs) {
        began_.reserve(pairs);
        begun_.reserve(pairs);
    }
}

std::size_t ContactTracker::placeOf(const std::vector<Pair>& table, std::uint64_t key)
{
    const std::size_t mask = table.size() - 1;
    std::size_t place = static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> 40) & mask;
    while (table[place].key != 0 && table[place].key != key) place = (place + 1) & mask;
    return place;
}

// Visits only the places in use: the table is far larger than what touches at once.
void ContactTracker::clearOut(std::size_t places)
{
    if (spare_.size() != places) {
        spare_.assign(places, Pair{});
        spareFilled_.reserve(places / 2 + 1);
    }
    spareFilled_.clear();
    for (const std::uint32_t place : filled_) {
        Pair& pair = pairs_[place];
        if (pair.seenIn + 1 >= step_) {
            const std::size_t to = placeOf(spare_, pair.key);
            spare_[to] = pair;
            spareFilled_.push_back(static_cast<std::uint32_t>(to));
        }
        pair = Pair{};
    }
    std::swap(pairs_, spare_);
    std::swap(filled_, spareFilled_);
    // Both tables the same length: the next clear-out copies back without taking room.
    if (spare_.size() != pairs_.size()) spare_.assign(pairs_.size(), Pair{});
    if (filled_.capacity() < pairs_.size() / 2 + 1) filled_.reserve(pairs_.size() / 2 + 1);
    if (spareFilled_.capacity() < pairs_.size() / 2 + 1) spareFilled_.reserve(pairs_.size() / 2 + 1);
}

void ContactTracker::add(PairMember first, PairMember second)
{
    if (second.serial < first.serial) std::swap(first, second);
    const std::uint64_t key = std::uint64_t(first.serial) << 32 | second.serial;
    std::size_t place = placeOf(pairs_, key);
    if (pairs_[place].key == key) {
        Pair& pair = pairs_[place];
        if (pair.seenIn == step_) return;  // twice in one step
        if (pair.seenIn + 1 != step_) began_.push_back({key, {first.user, second.user}});
        pair.seenIn = step_;
        ++seen_;
        return;
    }
    if (2 * (filled_.size() + 1) > pairs_.size()) {
        // Full of pairs long ended, or of pairs: room to hold them all twice over.
        clearOut(pairs_.size());
        if (2 * (filled_.size() + 1) > pairs_.size()) clearOut(2 * pairs_.size());
        place = placeOf(pairs_, key);
    }
    pairs_[place] = {key, first.user, second.user, step_};
    filled_.push_back(static_cast<std::uint32_t>(place));
    began_.push_back({key, {first.user, second.user}});
    ++seen_;
}

void ContactTracker::finishStep()
{
    std::sort(began_.begin(), began_.end(), [](const Began& x, const Began& y) { return x.key < y.key; });
    begun_.clear();
    for (const Began& b : began_) begun_.push_back(b.contact);
    began_.clear();
    // Mostly pairs that ended some steps ago: out with them, in the room there is.
    if (filled_.size() > 2 * seen_ + kLeastPlaces / 4) clearOut(pairs_.size());
    seen_ = 0;
    ++step_;
}

void ContactTracker::forget(std::uint32_t serial)
{
    for (const std::uint32_t place : filled_) {
        Pair& pair = pairs_[place];
        if (pair.key >> 32 == serial || (pair.key & 0xffffffffu) == serial) pair.seenIn = 0;
    }
}

}  // namespace escort::physics
