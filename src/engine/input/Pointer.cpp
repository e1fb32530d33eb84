/*
 * Applies finger events to a Pointer: held and position last from frame to frame, while wentDown
 * and wentUp gather until startFrame clears them.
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
    if (!pointer.held) pointer.wentDown = true;
    pointer.held = true;
}

void move(Pointer& pointer, Vec2 at)
{
    pointer.position = at;
}

void release(Pointer& pointer)
{
    // A release with nothing held reports no wentUp.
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

}  // namespace escort
