#pragma once

#include "engine/core/Math.h"

namespace escort {

// What the game reads of the finger: whether button 0 (or a touch) is held and where, in
// screen pixels with the origin at the top left.
struct Pointer {
    bool held = false;
    Vec2 position{0.0f, 0.0f};
    bool wentDown = false;  // pressed since the previous frame
    bool wentUp = false;  // released since the previous frame
};

}  // namespace escort
