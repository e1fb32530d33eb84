#include "engine/anim/Animator.h"

namespace escort {

namespace {
const bool animator = registerComponent<Animator>("Animator");
const bool animationPlayer = registerComponent<AnimationPlayer>("AnimationPlayer");
}  // namespace

void Animator::setTrigger(const std::string& trigger)
{
    ++counts_[trigger];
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
    const auto it = counts_.find(trigger);
    return it == counts_.end() ? 0 : it->second;
}

}  // namespace escort
