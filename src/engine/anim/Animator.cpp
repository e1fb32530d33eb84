/*
 * Moves a figure between named states: a trigger enters its state at once, or waits while the
 * animator is off until advance() runs enabled.
 */
#include "engine/anim/Animator.h"

namespace escort {

namespace {
const bool registered = registerComponent<Animator>("Animator");
}  // namespace

void Animator::setTrigger(const std::string& trigger)
{
    triggers_.record(trigger);
    if (!enabled) {
        // One slot: a later trigger replaces the one waiting.
        pending_ = trigger;
        return;
    }
    enter(trigger);
}

void Animator::enter(const std::string& next)
{
    // Firing the current state's trigger again does not restart its clock.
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

}  // namespace escort
