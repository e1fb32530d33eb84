#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/input/Pointer.h"

namespace escort {

// How far a held finger has slid across the screen since the last look, in points (pixels on a
// screen of one pixel a point, as every headless run is): how a level steers by dragging,
// whatever it steers. On a phone's dense screen the same slide of the finger covers two or three
// times the pixels; measured in points it steers as far. `last` is where the pointer was at the last look
// while held, (0, 0, 0) while not: the first look of a press slides 0, and so does a pointer
// resting on the screen's very corner, taken for a new press at every look. None while the
// pointer is not held, and `last` is cleared.
inline std::optional<float> slideAcross(const Pointer& pointer, Vec3& last)
{
    if (!pointer.held) {
        last = Vec3(0.0f);
        return std::nullopt;
    }
    const Vec3 p{pointer.position.x, pointer.position.y, 0.0f};
    if (glm::dot(last, last) < 1e-10f) last = p;
    const float dx = (p.x - last.x) / pointer.pixelsPerPoint;
    last = p;
    return dx;
}

}  // namespace escort
