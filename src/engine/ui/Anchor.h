#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// A side or a corner of the screen, or its middle: x and y each -1, 0 or 1 (left or bottom,
// middle, right or top). Written in files as "center", "top", "bottom", "left", "right",
// "top_left", "top_right", "bottom_left" or "bottom_right".
struct ScreenPoint {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

template <> struct FieldTraits<ScreenPoint> {
    static void load(ScreenPoint& v, const Json& j, ReferenceResolver&);
    static void copy(ScreenPoint& to, const ScreenPoint& from, const CloneMap&) { to = from; }
    static Json dump(const ScreenPoint& v);
};

// Holds a canvas item, and everything under it, at its 9:16 distance from a side or a corner
// of the screen. Canvases grow past the 9:16 design on taller and wider screens; an item
// anchored to "top_left" goes with that corner, one anchored to "top" with the top edge, and
// an item without an anchor stays where it is, around the middle. Nothing moves at 9:16. On a
// taller phone the top edge is measured from under its safe band (CanvasSpace.h).
class Anchor final : public Component {
public:
    ScreenPoint to;

    static void describe(TypeBuilder<Anchor>& t) { t.field("to", &Anchor::to); }

    // How far, in canvas units, the item stands from its 9:16 place on a canvas of this size.
    Vec2 shift(Vec2 canvas) const;
};

}  // namespace escort
