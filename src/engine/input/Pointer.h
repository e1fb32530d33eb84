#pragma once

#include "engine/core/Math.h"
#include "engine/platform/WindowEvent.h"

namespace escort {

// What the game reads of the finger: whether button 0 (or a touch) is held and where, in
// screen pixels with the origin at the top left.
struct Pointer {
    bool held = false;
    Vec2 position{0.0f, 0.0f};
    bool wentDown = false;  // pressed since the previous frame
    bool wentUp = false;  // released since the previous frame
    // How many of those pixels make one point of the screen as the player's finger knows it (a
    // window unit, a CSS pixel): 1 on most desktops, 2 or 3 on a phone. A drag is measured in
    // points, so that a finger's slide steers alike on every screen (Drag.h).
    float pixelsPerPoint = 1.0f;

    bool operator==(const Pointer&) const = default;
};

// What a finger does to the pointer, one event at a time: the window's mouse or touches, the
// input script and the autoplay bot all come through here.

// A new frame: what went down or up went so in the frame before.
void startFrame(Pointer& pointer);
// Down at a point; a finger already held does not go down again.
void press(Pointer& pointer, Vec2 at);
void move(Pointer& pointer, Vec2 at);
// Up where it is, or where the window saw it go up.
void release(Pointer& pointer);
void release(Pointer& pointer, Vec2 at);
// A scripted tap: down at the point as a press of its own, held before or not. Whoever taps
// lets go in the next frame.
void tap(Pointer& pointer, Vec2 at);
// What one window event does: a press, a move, a release of button 0 (the finger); the rest
// of what the window says is not the pointer's.
void applyToPointer(const platform::WindowEvent& event, Pointer& pointer);

}  // namespace escort
