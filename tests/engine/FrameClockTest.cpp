// The window's frames from the wall clock: ordinary frames as they come, none while the window
// is away from the player, and an ordinary one after being away or after a long stall.
#include <gtest/gtest.h>

#include "engine/app/FrameClock.h"

namespace escort::test {
namespace {

TEST(FrameClock, FramesAsTheyComeNoneWhileAwayAndNoHugeStepAfter)
{
    FrameClock clock(100.0);
    EXPECT_NEAR(*clock.frame(100.016), 0.016, 1e-9);
    EXPECT_NEAR(*clock.frame(100.05), 0.034, 1e-9);  // a slow frame is still a frame
    EXPECT_NEAR(*clock.frame(100.3), FrameClock::kStall, 1e-9);  // at the stall's edge: as it was

    // Minimized for half a minute: nothing runs, and the game resumes with an ordinary frame.
    clock.goAway();
    EXPECT_TRUE(clock.isAway());
    EXPECT_FALSE(clock.frame(110.0).has_value());
    EXPECT_FALSE(clock.frame(130.0).has_value());
    clock.comeBack(130.3);
    EXPECT_FALSE(clock.isAway());
    EXPECT_NEAR(*clock.frame(130.316), 0.016, 1e-9);
    clock.comeBack(130.4);  // coming back when not away changes nothing
    EXPECT_NEAR(*clock.frame(130.332), 0.016, 1e-9);

    // A stall of the machine, and a clock that went back: each one ordinary frame.
    EXPECT_DOUBLE_EQ(*clock.frame(132.5), FrameClock::kOrdinary);
    EXPECT_DOUBLE_EQ(*clock.frame(132.0), FrameClock::kOrdinary);
}

}  // namespace
}  // namespace escort::test
