// The bot's finger moves as a person's does: it presses before it drags, drags a bounded
// number of pixels a frame, lifts and presses again mid-screen when it runs out of glass, taps
// with a press and a later release, and learns how far the hero goes for a pixel.
#include <gtest/gtest.h>

#include <cmath>

#include "bot/Finger.h"

namespace escort::bot {
namespace {

using Kind = InputEvent::Kind;
const Vec2 kScreen{1080.0f, 1920.0f};

TEST(Finger, PressesFirstThenDragsNoFasterThanItsLimit)
{
    Finger finger(kScreen, 20.0f);
    std::vector<InputEvent> out;
    finger.steer(0.0, 0.0f, 3.0f, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, Kind::Press);
    EXPECT_EQ(out[0].position, Vec2(540.0f, kScreen.y * 0.78f));
    float x = out[0].position.x;
    for (int frame = 1; frame <= 10; ++frame) {
        out.clear();
        finger.steer(frame / 60.0, 0.0f, 3.0f, out);  // the hero has not moved yet: far to go
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].kind, Kind::Move);
        EXPECT_NEAR(out[0].position.x - x, 20.0f, 1e-3f);
        x = out[0].position.x;
    }
    out.clear();
    finger.steer(1.0, 3.0f, 3.0f, out);  // there: it holds still
    EXPECT_TRUE(out.empty());
}

TEST(Finger, LiftsAtTheEdgeOfTheScreenAndPressesAgainMidScreen)
{
    Finger finger(kScreen, 25.0f);
    std::vector<InputEvent> out;
    bool lifted = false;
    for (int frame = 0; frame < 60 && !lifted; ++frame) {
        out.clear();
        finger.steer(frame / 60.0, 0.0f, -4.0f, out);
        for (const InputEvent& e : out) {
            EXPECT_GE(e.position.x, kScreen.x * 0.05f);
            lifted = lifted || e.kind == Kind::Release;
        }
    }
    ASSERT_TRUE(lifted);
    EXPECT_FALSE(finger.down());
    out.clear();
    finger.steer(1.0, 0.0f, -4.0f, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, Kind::Press);
    EXPECT_EQ(out[0].position.x, 540.0f);
}

TEST(Finger, TapsWithAPressAndALaterReleaseLettingGoOfADragFirst)
{
    Finger finger(kScreen, 25.0f);
    std::vector<InputEvent> out;
    finger.steer(0.0, 0.0f, 1.0f, out);
    out.clear();
    finger.tap(2.0, {300.0f, 1500.0f}, 0.06, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].kind, Kind::Release);
    EXPECT_EQ(out[1].kind, Kind::Press);
    EXPECT_EQ(out[1].position, Vec2(300.0f, 1500.0f));
    EXPECT_EQ(out[1].time, 2.0);
    EXPECT_EQ(out[2].kind, Kind::Release);
    EXPECT_DOUBLE_EQ(out[2].time, 2.06);
    EXPECT_FALSE(finger.down());
}

TEST(Finger, GetsAFeelForHowFarTheHeroGoesForAPixel)
{
    // The game moves the hero 0.012 road units for each pixel the finger travels.
    constexpr float kUnitsPerPixel = 0.012f;
    Finger finger(kScreen, 25.0f);
    std::vector<InputEvent> out;
    float hero = 0.0f, finger0 = 0.0f, target = 2.5f;
    for (int frame = 0; frame < 600; ++frame) {
        out.clear();
        finger.steer(frame / 60.0, hero, target, out);
        for (const InputEvent& e : out) {
            if (e.kind == Kind::Press) finger0 = e.position.x - hero / kUnitsPerPixel;
            if (e.kind != Kind::Release) hero = (e.position.x - finger0) * kUnitsPerPixel;
        }
        if (std::abs(hero - target) < 0.01f) target = -target;  // back and forth
    }
    EXPECT_NEAR(finger.pixelsPerUnit(), 1.0f / kUnitsPerPixel, 0.15f / kUnitsPerPixel);
}

}  // namespace
}  // namespace escort::bot
