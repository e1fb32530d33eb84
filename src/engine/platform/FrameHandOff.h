#pragma once
// Who calls a window's frames. A desktop loops, playing the next frame as soon as the last is
// shown. A browser must have its tab back after every frame, or the page freezes: it calls the
// game once for each frame it shows, and the game waits between calls on the heap, not on a
// stack that loops.

#include <memory>

namespace escort::platform {

// A game in a window, played one frame a call.
class FramePlayer {
public:
    virtual ~FramePlayer() = default;
    // Plays and shows one frame; false once the game is over.
    virtual bool playFrame() = 0;
    // Once, after the last frame; not when a frame threw.
    virtual void finish() { }
    // What the last frame played cost, in seconds: the game's own work, and its drawing.
    struct Cost {
        double simulation = 0.0;
        double drawing = 0.0;
    };
    virtual Cost lastCost() const { return {}; }
};

// Plays `game` to its end. On a desktop this returns then, and what a frame throws comes out of
// it. In a browser it returns at once: the page keeps the game and calls its frames until the
// last one or until the page is closed; what a frame throws is said on standard error and ends
// the game.
void handFramesOver(std::unique_ptr<FramePlayer> game);

// A rest between frames where nothing else paces them: a desktop sleeps; a browser, which paces
// its frames itself, never does.
void restBetweenFrames(double seconds);

}  // namespace escort::platform
