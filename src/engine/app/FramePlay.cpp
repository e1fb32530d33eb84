/*
 * Turns whole ticks into seconds for the engine, and the clock's seconds into whole ticks.
 */
#include "engine/app/FramePlay.h"

#include <cmath>

namespace escort {

double frameSeconds(std::int64_t ticks, std::int64_t ticksPerSecond)
{
    return double(ticks) / double(ticksPerSecond);
}

void playFrame(Engine& engine, const PlayedFrame& frame, std::int64_t ticksPerSecond)
{
    if (frame.screen) engine.setScreenSize(Vec2(*frame.screen));
    engine.pointer() = frame.pointer;
    engine.runFrame(frameSeconds(frame.ticks, ticksPerSecond));
}

std::int64_t FrameTicks::take(double seconds)
{
    carried_ += seconds * double(perSecond_);
    const auto whole = std::max<std::int64_t>(0, std::llround(carried_));
    // At 10000 ticks a second, sixtieths give 167, 166 and 167: the carry goes -0.33, 0.33, 0.
    carried_ -= double(whole);
    return whole;
}

}  // namespace escort
