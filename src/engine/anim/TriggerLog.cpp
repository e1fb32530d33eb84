/*
 * Counts triggers in a few fixed slots, then in a map once those are taken, and remembers the last
 * one.
 */
#include "engine/anim/TriggerLog.h"

namespace escort {

void TriggerLog::record(const std::string& trigger)
{
    Count* free = nullptr;
    Count* counted = nullptr;
    for (Count& c : counts_) {
        if (c.times > 0 && c.trigger == trigger) counted = &c;
        if (c.times == 0 && free == nullptr) free = &c;
    }
    // Slots are not given back, so a name first counted in the map stays there and is never
    // counted in both.
    if (counted == nullptr && free != nullptr) {
        free->trigger = trigger;
        counted = free;
    }
    if (counted != nullptr)
        ++counted->times;
    else
        ++more_[trigger];
    last_ = trigger;
}

std::uint32_t TriggerLog::count(std::string_view trigger) const
{
    for (const Count& c : counts_)
        if (c.times > 0 && c.trigger == trigger) return c.times;
    const auto it = more_.find(trigger);
    return it == more_.end() ? 0 : it->second;
}

}  // namespace escort
