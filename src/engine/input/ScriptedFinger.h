#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/input/InputScript.h"

namespace escort {

// A finger that plays a script as time goes by, for the headless runner and for the window: at
// each frame, the events that have come due, in order. A tap goes down at once and lets go at
// the next frame's play. What an event does is the hand's to say:
//   hand.press(Vec2), hand.move(Vec2), hand.release(), and hand.tap(const InputEvent&), which
//   returns whether the tap went down (its target could be found).
class ScriptedFinger {
public:
    explicit ScriptedFinger(std::vector<InputEvent> script = {}) : script_(std::move(script)) { }

    // An event more, in its place by time, after those already given for that time; one due
    // now is played this frame. A player standing in for the script (the bot) feeds its moves
    // this way.
    void add(InputEvent event)
    {
        const auto after = std::upper_bound(script_.begin() + std::ptrdiff_t(next_), script_.end(), event.time,
            [](double t, const InputEvent& e) { return t < e.time; });
        script_.insert(after, std::move(event));
    }

    // Plays what is due by `now`, seconds since the run began.
    template <class Hand> void play(double now, Hand& hand)
    {
        if (releaseAfterTap_) {
            releaseAfterTap_ = false;
            hand.release();
        }
        while (next_ < script_.size() && script_[next_].time <= now + 1e-9) {
            const InputEvent& e = script_[next_++];
            switch (e.kind) {
            case InputEvent::Kind::Press:
                hand.press(e.position);
                break;
            case InputEvent::Kind::Move:
                hand.move(e.position);
                break;
            case InputEvent::Kind::Release:
                hand.release();
                break;
            case InputEvent::Kind::Tap:
                if (hand.tap(e)) releaseAfterTap_ = true;
                break;
            }
        }
        // A player adds events for as long as it plays: let go of the ones played, now and
        // then, or an hour of play keeps a quarter of a million of them.
        if (next_ >= 1024) {
            script_.erase(script_.begin(), script_.begin() + std::ptrdiff_t(next_));
            next_ = 0;
        }
    }

private:
    std::vector<InputEvent> script_;
    std::size_t next_ = 0;
    bool releaseAfterTap_ = false;
};

}  // namespace escort
