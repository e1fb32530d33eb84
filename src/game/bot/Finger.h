#pragma once
// The bot's finger on the glass: it presses, drags and lifts like a person's, a bounded number
// of pixels a frame, and gets a feel for how far the hero goes for each pixel by watching him.

#include <vector>

#include "engine/input/InputScript.h"

namespace escort::bot {

class Finger {
public:
    Finger(Vec2 screen, float dragPerFrame);

    bool down() const noexcept { return down_; }
    float pixelsPerUnit() const noexcept { return pixelsPerUnit_; }

    // One frame of steering the hero, seen at `heroX`, toward `target` (road units).
    void steer(double now, float heroX, float target, std::vector<InputEvent>& out);
    // Presses on a point of the screen and lets go `hold` seconds later.
    void tap(double now, Vec2 at, double hold, std::vector<InputEvent>& out);
    void lift(double now, std::vector<InputEvent>& out);

private:
    void learn(float heroX);

    Vec2 screen_;
    float dragPerFrame_;
    float pixelsPerUnit_ = 60.0f;  // a first guess; watching the hero corrects it
    bool down_ = false;
    Vec2 at_{0.0f};
    // For the feel: where finger and hero were when the finger last went down or was judged.
    float fingerMark_ = 0.0f;
    float heroMark_ = 0.0f;
    bool marked_ = false;
};

}  // namespace escort::bot
