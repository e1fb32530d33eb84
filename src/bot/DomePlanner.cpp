/*
 * Picks the dome's next target by playing three seconds forward for candidates a quarter of a unit
 * apart. chooseDomeTarget asks takeOfTarget for the value of each and keeps the highest.
 * takeOfTarget drifts the hero sideways in small steps, carries the dome along with him and adds
 * up what it touches. Nothing is kept between calls: the last decision comes back in as
 * previousTarget.
 */
#include "bot/DomePlanner.h"

#include <algorithm>
#include <cmath>

namespace escort::bot {

namespace {

constexpr float kHorizon = 3.0f;
constexpr float kStep = 0.05f;
constexpr float kPickupValue = 3.0f;
constexpr float kCoinValue = 1.0f;
constexpr float kMargin = 0.25f;  // reach a little less far than the dome does, to be sure

}  // namespace

DomeTake takeOfTarget(const DomeView& view, float target, float previousTarget, const Steering& steering)
{
    DomeTake take;
    // A hero seen standing or barely moving is planned for at 10 units a second, so the look ahead
    // still covers some road.
    const float speed = view.heroSpeed > 0.5f ? view.heroSpeed : 10.0f;
    std::vector<char> taken(view.pickups.size(), 0);
    float x = view.hero.x;
    for (float t = kStep; t <= kHorizon + 1e-4f; t += kStep) {
        const float aim = t <= steering.reaction ? previousTarget : target;
        x = std::clamp(x + std::clamp(aim - x, -steering.lateralSpeed * kStep, steering.lateralSpeed * kStep),
                       steering.left, steering.right);
        const Vec2 centre = Vec2(x, view.hero.y + speed * t) + view.domeOffset;
        // Sooner counts more: a dome pickup reached at 1.5 s is worth 3 * 0.75 = 2.25, one at 3 s
        // only 1.5.
        const float weight = 1.0f - 0.5f * t / kHorizon;
        for (std::size_t i = 0; i < view.pickups.size(); ++i) {
            if (taken[i]) continue;
            const Pickup& p = view.pickups[i];
            const float reach = view.domeRadius + p.radius - kMargin;
            if (glm::length(p.at - centre) >= reach) continue;
            taken[i] = 1;
            if (p.grows) {
                ++take.pickups;
                take.value += kPickupValue * weight;
            } else {
                ++take.coins;
                take.value += kCoinValue * weight;
            }
        }
    }
    // Small charges against needless swerving: with hero and last target at 0, aiming at 4 costs
    // 0.2 + 0.4 + 0.08 = 0.68.
    take.value -= 0.05f * std::abs(target - view.hero.x) + 0.1f * std::abs(target - previousTarget) +
                  0.02f * std::abs(target);
    return take;
}

float chooseDomeTarget(const DomeView& view, float previousTarget, const Steering& steering)
{
    float best = previousTarget;
    float bestValue = -1e30f;
    for (float target = steering.left; target <= steering.right + 1e-4f; target += 0.25f) {
        const float v = takeOfTarget(view, target, previousTarget, steering).value;
        if (v > bestValue) {
            bestValue = v;
            best = target;
        }
    }
    return best;
}

}  // namespace escort::bot
