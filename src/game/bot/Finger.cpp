/*
 * Turns a wanted place on the road into timed press, move and release events. Each steer call adds
 * at most one event: a press when the finger is up, otherwise a drag, or a lift near the screen's
 * edge that the next call follows with a new press. Between drags, learn compares how far finger
 * and hero went and corrects the pixels per unit that steer uses.
 */
#include "bot/Finger.h"

#include <algorithm>
#include <cmath>

namespace escort::bot {

namespace {

InputEvent event(double time, InputEvent::Kind kind, Vec2 at)
{
    InputEvent e;
    e.time = time;
    e.kind = kind;
    e.position = at;
    return e;
}

constexpr float kShare = 0.35f;  // of the remaining way the finger goes in one frame

}  // namespace

Finger::Finger(Vec2 screen, float dragPerFrame) : screen_(screen), dragPerFrame_(dragPerFrame) { }

void Finger::learn(float heroX)
{
    if (!marked_) {
        fingerMark_ = at_.x;
        heroMark_ = heroX;
        marked_ = true;
        return;
    }
    const float pixels = at_.x - fingerMark_;
    const float moved = heroX - heroMark_;
    // Short drags add up, as the marks stay until the finger is 40 pixels from them.
    if (std::abs(pixels) < 40.0f) return;
    // Pressed against a side the hero does not follow: that says nothing of the feel.
    if (std::abs(moved) > 0.2f && (pixels > 0) == (moved > 0)) {
        const float seen = std::clamp(pixels / moved, 10.0f, 400.0f);
        // A drag of 80 pixels that moved him 1 unit takes a feel of 60 to 66.
        pixelsPerUnit_ += 0.3f * (seen - pixelsPerUnit_);
    }
    fingerMark_ = at_.x;
    heroMark_ = heroX;
}

void Finger::steer(double now, float heroX, float target, std::vector<InputEvent>& out)
{
    if (!down_) {
        at_ = {screen_.x * 0.5f, screen_.y * 0.78f};
        out.push_back(event(now, InputEvent::Kind::Press, at_));
        down_ = true;
        marked_ = false;
        return;
    }
    learn(heroX);
    // At 60 pixels a unit, 2 units to go make 120 pixels, of which 42 are dragged now if the
    // frame's limit allows.
    const float pixels = std::clamp((target - heroX) * pixelsPerUnit_ * kShare, -dragPerFrame_, dragPerFrame_);
    if (std::abs(pixels) < 0.5f) return;
    const float next = at_.x + pixels;
    if (next < screen_.x * 0.05f || next > screen_.x * 0.95f) {
        lift(now, out);  // out of room: lift and put the finger down again mid-screen
        return;
    }
    at_.x = next;
    out.push_back(event(now, InputEvent::Kind::Move, at_));
}

void Finger::tap(double now, Vec2 at, double hold, std::vector<InputEvent>& out)
{
    if (down_) lift(now, out);
    at_ = at;
    out.push_back(event(now, InputEvent::Kind::Press, at));
    out.push_back(event(now + hold, InputEvent::Kind::Release, at));
    down_ = false;
}

void Finger::lift(double now, std::vector<InputEvent>& out)
{
    if (!down_) return;
    out.push_back(event(now, InputEvent::Kind::Release, at_));
    down_ = false;
    marked_ = false;
}

}  // namespace escort::bot
