#pragma once

// The bench's thumb on the screen: it steers the hero toward a chosen x as a player would,
// holding the pointer down and sliding it sideways, never faster than a thumb; near the edge of
// the screen it lifts and comes down again in the middle. It reads where the hero is and how strongly the
// hero answers a slide; it sets nothing but the pointer.
#include <string>

#include "engine/app/HeadlessRun.h"

namespace escort::bench {

class Thumb {
public:
    // `hero` is the path of the object that carries MyHero ("Hero", "Runner").
    explicit Thumb(std::string hero) : hero_(std::move(hero)) { }

    void aimAt(float x) noexcept
    {
        target_ = x;
        steering_ = true;
    }
    void lift() noexcept { steering_ = false; }

    // Before each frame: slides, lifts or presses for this frame.
    void move(HeadlessRun& run);

private:
    std::string hero_;
    ObjectRef heroObject_;
    float target_ = 0.0f;
    bool steering_ = false;
};

}  // namespace escort::bench
