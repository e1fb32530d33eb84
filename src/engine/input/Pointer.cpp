/*
 * Folds single input events into a Pointer's position, held flag and two one-frame edges.
 * startFrame has to come before a frame's events, since it wipes both edges; a press and release
 * within one frame then leave wentDown and wentUp both set, with held false.
 */
#include "engine/input/Pointer.h"

namespace escort {

void startFrame(Pointer& pointer)
{
    pointer.wentDown = false;
    pointer.wentUp = false;
}

void press(Pointer& pointer, Vec2 at)
{
    pointer.position = at;
    // Tests the old held, so it must come before the line that sets it.
    if (!pointer.held) pointer.wentDown = true;
    pointer.held = true;
}

void move(Pointer& pointer, Vec2 at)
{
    pointer.position = at;
}

void release(Pointer& pointer)
{
    if (pointer.held) pointer.wentUp = true;
    pointer.held = false;
}

void release(Pointer& pointer, Vec2 at)
{
    pointer.position = at;
    release(pointer);
}

void tap(Pointer& pointer, Vec2 at)
{
    pointer.position = at;
    pointer.held = true;
    pointer.wentDown = true;
}

void applyToPointer(const platform::WindowEvent& event, Pointer& pointer)
{
    switch (event.type) {
    case platform::WindowEventType::PointerDown:
        if (event.button == 0) press(pointer, event.position);
        return;
    case platform::WindowEventType::PointerMove:
        move(pointer, event.position);
        return;
    case platform::WindowEventType::PointerUp:
        if (event.button == 0) release(pointer, event.position);
        return;
    default:
        return;
    }
}

}  // namespace escort
