#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// Plays a figure's animations. A named trigger moves it to the state of that name ("egle" run,
// "dance", "dead", "bita"); switched off, the figure freezes in its current pose.
class Animator final : public Component {
public:
    bool enabled = true;
    std::string state = "idle";  // the state it starts in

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

    // What drawing remembers of the figure between frames: how fast it goes over the ground,
    // how far its legs have carried it (in strides) and how long it has been falling. Drawing
    // leaves it alone while the animator is off, so a frozen figure keeps its pose.
    struct Motion {
        Vec3 lastPosition{0.0f};
        bool placed = false;
        float speed = 0.0f;
        float strides = 0.0f;
        float fallTime = 0.0f;
    };
    Motion motion;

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
    std::string previousState_;
    float previousStateTime_ = 0.0f;
};

// Plays one of its object's animation clips by name ("zlo" angry sign, "plach" crying sign).
class AnimationPlayer final : public Component {
public:
    std::string clip;  // playing now; empty when none
    float clipTime = 0.0f;  // seconds since it started; drawing advances it
    std::uint32_t plays = 0;

    static void describe(TypeBuilder<AnimationPlayer>& t) { t.field("clip", &AnimationPlayer::clip); }

    void play(const std::string& name)
    {
        clip = name;
        clipTime = 0.0f;
        ++plays;
    }

    // For drawing: moves the clip's clock on.
    void advance(float seconds)
    {
        if (!clip.empty()) clipTime += seconds;
    }
};

}  // namespace escort
