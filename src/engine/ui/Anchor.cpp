/*
 * Translates screen points between their names in files and pairs of -1, 0 and 1 through one
 * table, and turns an anchor's point into a displacement in canvas units. A string outside the
 * table is refused with a list of the known names.
 */
#include "engine/ui/Anchor.h"

#include <array>
#include <string_view>

#include "engine/ui/CanvasSpace.h"

namespace escort {

namespace {

const bool registered = registerComponent<Anchor>("Anchor");

struct NamedPoint {
    std::string_view name;
    ScreenPoint point;
};
constexpr std::array<NamedPoint, 9> kPoints{
    {{"center", {0, 0}}, {"top", {0, 1}}, {"bottom", {0, -1}}, {"left", {-1, 0}}, {"right", {1, 0}},
        {"top_left", {-1, 1}}, {"top_right", {1, 1}}, {"bottom_left", {-1, -1}}, {"bottom_right", {1, -1}}}};

}  // namespace

void FieldTraits<ScreenPoint>::load(ScreenPoint& v, const Json& j, ReferenceResolver&)
{
    if (!j.is_string()) wrongType("a side or corner of the screen", j);
    const std::string name = j.get<std::string>();
    for (const NamedPoint& p : kPoints) {
        if (p.name != name) continue;
        v = p.point;
        return;
    }
    std::string known;
    for (const NamedPoint& p : kPoints) known += (known.empty() ? "" : ", ") + std::string(p.name);
    throw FieldError("\"" + name + "\" is no side or corner of the screen: one of " + known);
}

Json FieldTraits<ScreenPoint>::dump(const ScreenPoint& v)
{
    for (const NamedPoint& p : kPoints)
        if (p.point == v) return std::string(p.name);
    return "center";
}

Vec2 Anchor::shift(Vec2 canvas) const
{
    // Half the spare length lies on each side of the centred origin. On a 56.25 x 120 canvas
    // "top_left" gives (0, 10), and the safe band of 6 then leaves (0, 4).
    const Vec2 shift{to.x * 0.5f * (canvas.x - kDesignCanvasWidth), to.y * 0.5f * (canvas.y - kDesignCanvasHeight)};
    return to.y > 0.0f ? shift - Vec2(0.0f, topSafeBand(canvas)) : shift;
}

}  // namespace escort
