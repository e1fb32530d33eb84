/*
 * Runs the frame loop on the caller's own stack, and sleeps through SDL.
 */
#include "engine/platform/FrameHandOff.h"

#include <SDL2/SDL_timer.h>

namespace escort::platform {

void handFramesOver(std::unique_ptr<FramePlayer> game)
{
    while (game->playFrame()) { }
    game->finish();
}

void restBetweenFrames(double seconds)
{
    // Cut to whole milliseconds: 0.0167 sleeps 16.
    if (seconds > 0.0) SDL_Delay(Uint32(seconds * 1000.0));
}

}  // namespace escort::platform
