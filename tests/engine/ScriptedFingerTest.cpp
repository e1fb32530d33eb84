// The scripted finger: what is due by each frame is played in order, a tap lets go at the next
// frame, and events added later take their place by time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Pointer.h"
#include "engine/input/ScriptedFinger.h"

namespace escort::test {
namespace {

InputEvent at(double t, InputEvent::Kind kind, float x = 0.0f, std::string target = {})
{
    InputEvent e;
    e.time = t;
    e.kind = kind;
    e.position = {x, 0.0f};
    e.target = std::move(target);
    return e;
}

// Writes down what it is told; a tap on "nothing" finds no target.
struct Recorder {
    std::vector<std::string> said;
    void press(Vec2 p) { said.push_back("press " + std::to_string(int(p.x))); }
    void move(Vec2 p) { said.push_back("move " + std::to_string(int(p.x))); }
    void release() { said.push_back("release"); }
    bool tap(const InputEvent& e)
    {
        said.push_back("tap " + e.target);
        return e.target != "nothing";
    }
    std::vector<std::string> take() { return std::exchange(said, {}); }
};

using Kind = InputEvent::Kind;
using Said = std::vector<std::string>;

TEST(ScriptedFinger, PlaysWhatIsDueInOrderAndLetsGoOfATapAtTheNextFrame)
{
    ScriptedFinger finger({at(0.0, Kind::Tap, 0, "Start"), at(0.5, Kind::Press, 10), at(0.5, Kind::Move, 20),
        at(1.0, Kind::Release), at(2.0, Kind::Tap, 0, "nothing")});
    Recorder hand;
    finger.play(0.0, hand);
    EXPECT_EQ(hand.take(), (Said{"tap Start"}));
    finger.play(0.25, hand);
    EXPECT_EQ(hand.take(), (Said{"release"}));
    finger.play(0.5, hand);
    EXPECT_EQ(hand.take(), (Said{"press 10", "move 20"}));
    finger.play(1.0 - 1e-10, hand);  // due within the run's rounding of its own clock
    EXPECT_EQ(hand.take(), (Said{"release"}));
    finger.play(2.0, hand);
    finger.play(2.5, hand);
    EXPECT_EQ(hand.take(), (Said{"tap nothing"})) << "a tap that found nothing has nothing to let go";
}

TEST(ScriptedFinger, AnEventAddedLaterGoesAfterThoseGivenForItsTime)
{
    ScriptedFinger finger({at(1.0, Kind::Press, 1), at(3.0, Kind::Release)});
    Recorder hand;
    finger.play(0.5, hand);
    finger.add(at(1.0, Kind::Move, 2));
    finger.add(at(0.5, Kind::Move, 3));  // due now: played at the next play
    finger.add(at(2.0, Kind::Move, 4));
    finger.play(1.0, hand);
    EXPECT_EQ(hand.take(), (Said{"move 3", "press 1", "move 2"}));
    finger.play(3.0, hand);
    EXPECT_EQ(hand.take(), (Said{"move 4", "release"}));
}

TEST(ScriptedFinger, ALongPlayLetsGoOfPlayedEventsAndKeepsTheRestInOrder)
{
    // Played events are let go of now and then; what is still to come keeps its order.
    ScriptedFinger finger;
    Recorder hand;
    for (int i = 0; i < 3000; ++i) finger.add(at(i * 0.01, Kind::Move, float(i)));
    std::vector<std::string> all;
    for (int frame = 0; frame <= 3000; ++frame) {
        finger.play(frame * 0.01, hand);
        for (auto& s : hand.take()) all.push_back(std::move(s));
    }
    ASSERT_EQ(all.size(), 3000u);
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(all[std::size_t(i)], "move " + std::to_string(i));
}

TEST(Pointer, ATapGoesDownEvenOverAHeldFingerAPressDoesNot)
{
    Pointer p;
    press(p, {1, 1});
    EXPECT_TRUE(p.wentDown);
    startFrame(p);
    press(p, {2, 2});
    EXPECT_FALSE(p.wentDown) << "still held";
    tap(p, {3, 3});
    EXPECT_TRUE(p.wentDown);
    EXPECT_EQ(p.position, Vec2(3, 3));
    startFrame(p);
    release(p);
    EXPECT_TRUE(p.wentUp);
    EXPECT_FALSE(p.held);
    EXPECT_EQ(p.position, Vec2(3, 3)) << "up where it was";
    startFrame(p);
    release(p, {4, 4});
    EXPECT_FALSE(p.wentUp) << "nothing was held";
    EXPECT_EQ(p.position, Vec2(4, 4));
}

}  // namespace
}  // namespace escort::test
