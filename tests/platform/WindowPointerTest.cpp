// The window's events as the pointer the game reads: button 0 or a finger, down, moved, up; and
// a slide of it, as a level steers by it.
#include <gtest/gtest.h>

#include "engine/input/Drag.h"
#include "engine/input/Pointer.h"

namespace escort {
namespace {

platform::WindowEvent event(platform::WindowEventType type, Vec2 at = {}, int button = 0)
{
    platform::WindowEvent e;
    e.type = type;
    e.position = at;
    e.button = button;
    return e;
}

TEST(WindowPointer, APressAMoveAndAReleaseOfTheFirstButton)
{
    using enum platform::WindowEventType;
    Pointer p;
    applyToPointer(event(PointerDown, {100, 1500}), p);
    EXPECT_TRUE(p.held);
    EXPECT_TRUE(p.wentDown);
    EXPECT_EQ(p.position, Vec2(100, 1500));

    p.wentDown = false;  // the next frame
    applyToPointer(event(PointerDown, {110, 1500}), p);
    EXPECT_FALSE(p.wentDown) << "still held: no second press";
    applyToPointer(event(PointerMove, {180, 1490}), p);
    EXPECT_EQ(p.position, Vec2(180, 1490));
    EXPECT_TRUE(p.held);

    applyToPointer(event(PointerUp, {200, 1490}), p);
    EXPECT_FALSE(p.held);
    EXPECT_TRUE(p.wentUp);
    EXPECT_EQ(p.position, Vec2(200, 1490));
}

TEST(WindowPointer, OtherButtonsAndWindowEventsLeaveThePointerAlone)
{
    using enum platform::WindowEventType;
    Pointer p;
    applyToPointer(event(PointerDown, {5, 5}, 1), p);
    applyToPointer(event(Resized), p);
    applyToPointer(event(Quit), p);
    EXPECT_FALSE(p.held);
    EXPECT_FALSE(p.wentDown);
    EXPECT_EQ(p.position, Vec2(0, 0));
    applyToPointer(event(PointerUp, {9, 9}), p);
    EXPECT_FALSE(p.wentUp) << "nothing was held";
}

// The same slide of the finger steers as far on a phone's dense screen as on a desktop's: the
// window gives its pixels, the drag counts points.
TEST(WindowPointer, ASlideIsCountedInPointsWhateverTheScreensDensity)
{
    struct Case {
        float pixelsPerPoint;
        float pixelsSlid;  // the same 40 points of the finger's way, in that screen's pixels
    };
    for (const Case c : {Case{1.0f, 40.0f}, Case{2.0f, 80.0f}, Case{3.0f, 120.0f}, Case{2.625f, 105.0f}}) {
        Pointer p;
        p.pixelsPerPoint = c.pixelsPerPoint;
        Vec3 last{0.0f};
        press(p, {300, 900});
        EXPECT_EQ(slideAcross(p, last), 0.0f) << "a press slides nothing";
        move(p, {300 + c.pixelsSlid, 880});
        EXPECT_FLOAT_EQ(slideAcross(p, last).value(), 40.0f) << c.pixelsPerPoint << " pixels a point";
        EXPECT_EQ(last.x, 300 + c.pixelsSlid) << "where it was is kept in pixels";
        release(p);
        EXPECT_FALSE(slideAcross(p, last).has_value());
        EXPECT_EQ(last, Vec3(0.0f));
    }
}

}  // namespace
}  // namespace escort
