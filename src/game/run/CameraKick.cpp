/*
 * Swings its object around its local origin: kick sets a strength and a time left, and each frame
 * tick runs that time down and writes a fresh offset.
 */
#include "run/CameraKick.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/SceneTree.h"

namespace escort {

namespace {
const bool registered = registerComponent<CameraKick>("CameraKick");
}

void CameraKick::describe(TypeBuilder<CameraKick>& t)
{
    t.field("seconds", &CameraKick::seconds).field("shakesPerSecond", &CameraKick::shakesPerSecond);
}

void CameraKick::kick(float strength)
{
    // What is left of the current kick, fading linearly: strength 1 with half its time gone counts
    // as 0.5, so a kick of 0.4 is dropped and one of 0.6 restarts the shake.
    const float now = seconds > 0.0f ? strength_ * left_ / seconds : 0.0f;
    if (strength < now) return;
    strength_ = strength;
    left_ = seconds;
}

CameraKick* CameraKick::find(Engine& engine)
{
    SceneObject* eye = findInWorld(
        engine, Walk::Active, [](const SceneObject& o) { return o.findComponent<CameraKick>() != nullptr; });
    return eye != nullptr ? &eye->component<CameraKick>() : nullptr;
}

// In game time: a kick holds while the game stands still, and the result screen's still level
// does not shake.
void CameraKick::onFrameTick()
{
    if (left_ <= 0.0f) return;
    left_ = std::max(0.0f, left_ - engine().clock().frameTime());
    const float fade = seconds > 0.0f ? left_ / seconds : 0.0f;
    const float phase = (seconds - left_) * shakesPerSecond * 6.2831853f;
    // Squared, so half the time left gives a quarter of the strength. The last tick has left_ at
    // zero, which puts the eye back exactly at its origin.
    const float amount = strength_ * fade * fade;
    object().setLocalPosition(Vec3(amount * std::sin(phase) * 0.6f, amount * std::cos(phase * 0.8f), 0.0f));
}

}  // namespace escort
