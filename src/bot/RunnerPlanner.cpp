/*
 * Picks the hero's next target by simulating a short stretch of road for candidates a quarter of a
 * unit apart. chooseRunnerTarget gets a PlanCost for each from costOfTarget and compares the
 * totals alone; the other fields tell what happened on the way. Each time step moves the hero,
 * then checks dangers, firing lanes and recruits in that order, and a hit on the hero ends the
 * simulation. The view is only read, so candidates do not affect one another.
 */
#include "bot/RunnerPlanner.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace escort::bot {

namespace {

constexpr float kHorizon = 2.4f;   // seconds looked ahead
constexpr float kStep = 0.04f;
constexpr float kDeath = 10000.0f;
constexpr float kGuard = 10.0f;    // a guard lost
constexpr float kRecruit = 9.0f;   // a guard gained: a little less, so no even trades
constexpr int kFullSquad = 24;

// What the hero and the squad's pieces cover; the hero a little more, to pass with room.
const Vec2 kHeroHalf{0.4f + 0.25f, 0.4f + 0.15f};
const Vec2 kSlotHalf{0.6f, 0.3f};
// The squad's recruiting reach around the hero, kept a little inside the real one.
constexpr float kReachSide = 2.25f + 0.4f - 0.35f;
constexpr float kReachBack = -0.8f - 0.4f;
constexpr float kReachFront = 7.2f + 0.4f;
// Shots come down a lane while its shooter is this close ahead of the hero.
constexpr float kLaneRange = 24.0f;
constexpr float kLaneHalf = 0.15f;
// A guard standing in a lane for a full second costs 6, before the weight for time; each step
// charges its 0.04 s share.
constexpr float kLaneCostPerSecond = 0.6f * kGuard;

float approach(float from, float to, float maxStep)
{
    return from + std::clamp(to - from, -maxStep, maxStep);
}

}  // namespace

PlanCost costOfTarget(const RunnerView& view, float target, float previousTarget, const Steering& steering)
{
    PlanCost cost;
    const float speed = view.heroSpeed > 0.5f ? view.heroSpeed : 8.0f;
    const bool roomInSquad = int(view.guards.size()) < kFullSquad;

    // What the simulation changes about a danger, kept beside a copy of it. The huge times mean
    // "not yet", so min and the comparisons need no special case.
    struct Moving {
        Danger danger;
        float spentAt = 1e9f;   // a guard's touch makes a stoppable one harmless from then
        float stoppedAt = 1e9f; // a mob stops when one of its members is touched; a shot at its first slot
    };
    std::vector<Moving> dangers;
    dangers.reserve(view.dangers.size());
    for (const Danger& d : view.dangers) {
        const float ahead = d.at.centre.y - view.hero.y;
        // Drops what the hero has left more than 4 units behind and what is too far to matter: at
        // 8 units a second the limit is 8 * 2.4 + 12 = 31.2 ahead.
        if (ahead < -4.0f || ahead > speed * kHorizon + 12.0f) continue;
        dangers.push_back({d});
    }
    std::map<int, float> groupStopped;
    // One flag for each pair of danger and guard, row by row, so a slot pays for the same danger
    // once and not at every step they overlap.
    std::vector<char> slotHit(dangers.size() * view.guards.size(), 0);
    std::vector<char> taken(view.recruits.size(), 0);

    float x = view.hero.x;
    // The small slack lets the last step in although adding 0.04 over and over rounds.
    for (float t = kStep; t <= kHorizon + 1e-4f; t += kStep) {
        // Until the reaction time has passed the finger still follows the old decision, so a late
        // change of mind may not save the hero.
        const float aim = t <= steering.reaction ? previousTarget : target;
        x = std::clamp(approach(x, aim, steering.lateralSpeed * kStep), steering.left, steering.right);
        const float z = view.hero.y + speed * t;
        // Falls from about 1 to 0.55 at the horizon. A guard lost at 1.2 s costs 7.75, and a death
        // put off is cheaper than an early one, so with no way out the later death tends to win.
        const float weight = 1.0f - 0.45f * t / kHorizon;

        for (std::size_t i = 0; i < dangers.size(); ++i) {
            Moving& m = dangers[i];
            // The place is worked out afresh from where the danger was seen, so stopping it means
            // capping the time it has moved: the earliest of now, its own stop and its group's
            // stop.
            float movingFor = std::min(t, m.stoppedAt);
            if (m.danger.group >= 0)
                if (const auto g = groupStopped.find(m.danger.group); g != groupStopped.end())
                    movingFor = std::min(movingFor, g->second);
            Footprint at = m.danger.at;
            at.centre += m.danger.velocity * movingFor;
            // The squad runs ahead of the hero and meets things first.
            for (std::size_t s = 0; s < view.guards.size(); ++s) {
                char& hit = slotHit[i * view.guards.size() + s];
                // Once a guard has spent a stoppable danger the other slots skip it, even within
                // this step, so it costs one guard at most.
                if (hit || t >= m.spentAt) continue;
                const Vec2 slot{x + view.guards[s].x, z + view.guards[s].y};
                if (!at.overlaps(slot, kSlotHalf)) continue;
                hit = 1;
                if (m.danger.kind == DangerKind::Shot) {
                    cost.guardsLost += 0.25f;
                    cost.total += 0.25f * kGuard * weight;
                    m.stoppedAt = std::min(m.stoppedAt, t);
                } else {
                    cost.guardsLost += 1.0f;
                    cost.total += kGuard * weight;
                }
                if (m.danger.kind == DangerKind::Stoppable) {
                    m.spentAt = std::min(m.spentAt, t);
                    // try_emplace keeps the first touch, since time only grows. The rest of the
                    // group stands still from then on but stays dangerous.
                    if (m.danger.group >= 0) groupStopped.try_emplace(m.danger.group, t);
                }
            }
            // The 0.05 s is a little more than one step: a danger spent now or one step ago can
            // still hit the hero, one spent two steps ago cannot.
            if (t < m.spentAt + 0.05f && at.overlaps({x, z}, kHeroHalf)) {
                cost.heroHit = true;
                cost.total += kDeath * weight;
                break;
            }
        }
        if (cost.heroHit) break;

        for (const FiringLane& lane : view.lanes) {
            if (lane.gunZ < z || lane.gunZ - z > kLaneRange) continue;
            // Within 0.65 + 0.15 = 0.8 of the lane's middle the hero counts as shot, with no
            // charge by the second as for guards.
            if (std::abs(x - lane.x) < kHeroHalf.x + kLaneHalf) {
                cost.heroHit = true;
                cost.total += kDeath * weight;
                break;
            }
            for (const Vec2 g : view.guards)
                if (std::abs(x + g.x - lane.x) < kSlotHalf.x + kLaneHalf && z + g.y < lane.gunZ)
                    cost.total += kLaneCostPerSecond * kStep * weight;
        }
        if (cost.heroHit) break;

        // A full squad gains nothing from recruits. Skipping the rest of the step is right only
        // while recruits come last in it.
        if (!roomInSquad) continue;
        for (std::size_t r = 0; r < view.recruits.size(); ++r) {
            if (taken[r]) continue;
            const Vec2 rel = view.recruits[r] - Vec2(x, z);
            // The reach is a box from 1.2 behind the hero to 7.6 ahead and 2.3 to each side,
            // moving along with him.
            if (std::abs(rel.x) < kReachSide && rel.y > kReachBack && rel.y < kReachFront) {
                taken[r] = 1;
                ++cost.recruitsTaken;
                cost.total -= kRecruit * weight;
            }
        }
    }
    // Settles choices between otherwise equal roads: with hero and last target at 0, aiming at 2
    // costs 0.6 + 0.8 + 0.1 = 1.5, well below a guard.
    cost.total += 0.3f * std::abs(target - view.hero.x) + 0.4f * std::abs(target - previousTarget) +
                  0.05f * std::abs(target);
    return cost;
}

float chooseRunnerTarget(const RunnerView& view, float previousTarget, const Steering& steering)
{
    float best = previousTarget;
    float bestCost = 1e30f;
    for (float target = steering.left; target <= steering.right + 1e-4f; target += 0.25f) {
        const float c = costOfTarget(view, target, previousTarget, steering).total;
        // Strictly less, so of equal costs the leftmost target stays.
        if (c < bestCost) {
            bestCost = c;
            best = target;
        }
    }
    return best;
}

}  // namespace escort::bot
