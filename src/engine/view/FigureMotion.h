#pragma once

#include "engine/core/Math.h"

namespace escort {

// What drawing remembers of a figure between frames: how fast it goes over the ground, how far
// its legs have carried it (in strides) and how long it has been falling. Drawing leaves it
// alone while the figure's animator is off, so a frozen figure keeps its pose.
struct FigureMotion {
    Vec3 lastPosition{0.0f};
    bool placed = false;
    float speed = 0.0f;
    float strides = 0.0f;
    float fallTime = 0.0f;
};

}  // namespace escort
