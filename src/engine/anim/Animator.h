#pragma once

#include <string>

#include "engine/anim/TriggerLog.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// A figure's state machine. A named trigger moves it to the state of that name; which states
// exist and how each poses the figure is the game's (render/PoseTable.h). Switched off, the
// figure freezes in its current pose.
class Animator final : public Component {
public:
    bool enabled = true;
    std::string state = "idle";  // the state it starts in, before any trigger

    static void describe(TypeBuilder<Animator>& t)
    {
        t.field("enabled", &Animator::enabled).field("state", &Animator::state);
    }

    // A trigger fired on a switched-off animator is remembered but changes nothing until it is
    // switched on, as the game expects of a frozen figure.
    void setTrigger(const std::string& trigger);

    // For drawing: seconds spent in the current state, advanced only while enabled.
    float stateTime = 0.0f;
    void advance(float seconds);

    // For drawing a smooth change of state: the state left last and how long it had run when
    // it was left. Empty until the first change.
    const std::string& previousState() const noexcept { return previousState_; }
    float previousStateTime() const noexcept { return previousStateTime_; }

    // What it was told, for tests and tools.
    const TriggerLog& triggers() const noexcept { return triggers_; }

private:
    void enter(const std::string& next);

    TriggerLog triggers_;
    std::string pending_;
    std::string previousState_;
    float previousStateTime_ = 0.0f;
};

}  // namespace escort
