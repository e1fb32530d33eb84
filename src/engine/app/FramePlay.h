#pragma once
// The one way a frame of play reaches the game, in a window or again from a recording: the
// same frames, in the same steps, give the same game and the same trace.
#include <cstdint>

#include "engine/Engine.h"
#include "engine/app/Recording.h"

namespace escort {

double frameSeconds(std::int64_t ticks, std::int64_t ticksPerSecond);

// The frame's screen size and finger, then the frame itself. A level loaded again from edited
// files comes before it, from whoever loaded it (the window's watcher, a replay).
void playFrame(Engine& engine, const PlayedFrame& frame, std::int64_t ticksPerSecond);

// The wall clock's frame lengths as whole ticks. What a frame's rounding leaves goes on to the
// next, so that the game's time keeps to the clock's: a tenth of a millisecond is nothing a
// player sees, and a whole number is what a recording plays back exactly.
class FrameTicks {
public:
    explicit FrameTicks(std::int64_t perSecond) : perSecond_(perSecond) { }
    std::int64_t perSecond() const noexcept { return perSecond_; }
    std::int64_t take(double seconds);

private:
    std::int64_t perSecond_;
    double carried_ = 0.0;  // ticks
};

}  // namespace escort
