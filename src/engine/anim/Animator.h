#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// Plays a figure's animations. A named trigger moves it to the state of that name ("egle" run,
// "dance", "dead", "bita"); switched off, the figure freezes in its current pose.
class Animator final : public Component {
public:
    bool enabled = true;
    std::string state = "idle";   // the state it starts in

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

    // What it was told, for tests and tools.
    std::uint32_t triggerCount(const std::string& trigger) const;
    const std::string& lastTrigger() const noexcept { return lastTrigger_; }

private:
    void enter(const std::string& next);

    // A figure knows a handful of triggers, fired every frame by some: their counts live in
    // place (short names need no heap), the rare others in the map.
    struct Count {
        std::string trigger;
        std::uint32_t times = 0;
    };
    std::array<Count, 6> counts_;
    std::map<std::string, std::uint32_t, std::less<>> moreCounts_;
    std::string lastTrigger_;
    std::string pending_;
};

// Plays one of its object's animation clips by name ("zlo" angry sign, "plach" crying sign).
class AnimationPlayer final : public Component {
public:
    std::string clip;        // playing now; empty when none
    float clipTime = 0.0f;   // seconds since it started
    std::uint32_t plays = 0;

    static void describe(TypeBuilder<AnimationPlayer>& t) { t.field("clip", &AnimationPlayer::clip); }

    void play(const std::string& name)
    {
        clip = name;
        clipTime = 0.0f;
        ++plays;
    }
};

}  // namespace escort
