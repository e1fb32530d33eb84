#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace escort {

class Engine;

// A short shake of the eye, for a blow the player should feel: a guard knocked off by a wall,
// a tower blown down. It sits on the camera's own object, a child of the one the follow camera
// moves, and moves only that child, about its rest place: the follow camera's offset and its
// easing are untouched. A new kick takes over from one still shaking if it is the stronger.
class CameraKick final : public Behaviour {
public:
    float seconds = 0.3f;  // how long a kick shakes
    float shakesPerSecond = 14.0f;

    static void describe(TypeBuilder<CameraKick>& t);

    void onFrameTick() override;

    // Shakes the eye by up to `strength` world units.
    void kick(float strength);
    // The scene's eye, when it has one that can be kicked.
    static CameraKick* find(Engine& engine);

private:
    float strength_ = 0.0f;
    float left_ = 0.0f;  // seconds of the kick still to shake
};

}  // namespace escort
