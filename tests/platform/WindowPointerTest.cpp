// The window's events as the pointer the game reads: button 0 or a finger, down, moved, up.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace escort
