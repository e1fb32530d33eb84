#include "Thumb.h"

#include <algorithm>
#include <cmath>

#include "run/MyHero.h"

namespace escort::bench {

namespace {
constexpr float kThumbSpeed = 9.0f;  // world units a second the hero is steered at, at most
constexpr float kEdgeMargin = 60.0f;  // pixels from the screen's sides where the finger lifts
constexpr float kCloseEnough = 0.05f;
constexpr float kFramesPerSecond = 60.0f;  // the bench plays at 60 frames a second
}  // namespace

void Thumb::move(HeadlessRun& run)
{
    Engine& engine = run.engine();
    Pointer& pointer = engine.pointer();
    const float middle = engine.screenSize().x / 2.0f;
    if (!steering_) {
        pointer.held = false;
        return;
    }
    if (!heroObject_) heroObject_ = engine.find(hero_);
    SceneObject* hero = heroObject_.get();
    if (hero == nullptr) return;
    if (!pointer.held) {
        // Down in the middle; the hero answers from the next slide on.
        pointer.held = true;
        pointer.position = {middle, engine.screenSize().y * 0.78f};
        return;
    }
    const float error = target_ - hero->position().x;
    if (std::abs(error) < kCloseEnough) return;
    // The hero moves by speedSide x the step for each pixel the finger slides between ticks.
    const float unitsPerPixel = hero->component<MyHero>().speedSide * engine.clock().fixedStep();
    if (unitsPerPixel <= 0.0f) return;
    const float most = kThumbSpeed / kFramesPerSecond / unitsPerPixel;
    const float slide = std::clamp(0.5f * error / unitsPerPixel, -most, most);
    const float x = pointer.position.x + slide;
    if (x < kEdgeMargin || x > engine.screenSize().x - kEdgeMargin) {
        pointer.held = false;  // lift; down again in the middle next frame
        return;
    }
    pointer.position.x = x;
}

}  // namespace escort::bench
