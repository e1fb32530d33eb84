#include "engine/anim/Animator.h"

namespace escort {

namespace {
const bool animator = registerComponent<Animator>("Animator");
const bool animationPlayer = registerComponent<AnimationPlayer>("AnimationPlayer");
}  // namespace

void Animator::setTrigger(const std::string& trigger)
{
    Count* free = nullptr;
    Count* counted = nullptr;
    for (Count& c : counts_) {
        if (c.times > 0 && c.trigger == trigger) counted = &c;
        if (c.times == 0 && free == nullptr) free = &c;
    }
    if (counted == nullptr && free != nullptr) {
        free->trigger = trigger;
        counted = free;
    }
    if (counted != nullptr)
        ++counted->times;
    else
        ++moreCounts_[trigger];
    lastTrigger_ = trigger;
    if (!enabled) {
        pending_ = trigger;
        return;
    }
    enter(trigger);
}

void Animator::enter(const std::string& next)
{
    if (state == next) return;
    previousState_ = state;
    previousStateTime_ = stateTime;
    state = next;
    stateTime = 0.0f;
}

void Animator::advance(float seconds)
{
    if (!enabled) return;
    if (!pending_.empty()) {
        enter(pending_);
        pending_.clear();
    }
    stateTime += seconds;
}

std::uint32_t Animator::triggerCount(const std::string& trigger) const
{
    for (const Count& c : counts_)
        if (c.times > 0 && c.trigger == trigger) return c.times;
    const auto it = moreCounts_.find(trigger);
    return it == moreCounts_.end() ? 0 : it->second;
}

}  // namespace escort
