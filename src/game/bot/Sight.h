#pragma once
// The autoplay bot's eyes. Each look reads what is drawn and turns it into a view of the road:
// who is a waiting recruit and who already runs with the hero, what is deadly and how it moves,
// where shots come down and where they stopped. It remembers what a watching player would
// (who has joined, what has stopped spinning, where a shot was seen to burst) and nothing a
// player could not see. What it looks at it finds in the engine's lists of names and types
// (ObjectIndex.h), not by a walk of the scene.
//
// A glance, every frame, follows how everything moves; the rest of a view, the shapes of what is
// deadly and where the recruits wait, is only read when the bot decides, from what that frame's
// glance saw.

#include <unordered_map>
#include <vector>

#include "bot/Seen.h"
#include "engine/Engine.h"

namespace escort::bot {

class Sight {
public:
    // Whether the screen shows a hero with a squad to lead (a runner level), or a dome to ride.
    static bool runnerOnScreen(const Engine& engine);
    static bool domeOnScreen(const Engine& engine);

    // `now` is the real time of the look, in seconds; motion is measured between glances. A
    // glance gives the hero and whether he runs; describing adds the rest of that frame's view.
    RunnerView glanceAtRunner(const Engine& engine, double now);
    void describeRunner(const Engine& engine, RunnerView& view) const;
    DomeView glanceAtDome(const Engine& engine, double now);
    void describeDome(const Engine& engine, DomeView& view) const;
    // A glance and its whole view.
    RunnerView lookAtRunner(const Engine& engine, double now);
    DomeView lookAtDome(const Engine& engine, double now);

    // A new scene: nothing seen before it means anything now.
    void forget();

private:
    struct Memory {
        ObjectRef object;
        Vec3 position{0.0f};
        // Motion is judged over a tenth of a second or more, as an eye does: the world moves in
        // steps that do not fall on every frame.
        Vec3 markPosition{0.0f};
        Quat markRotation = kNoRotation;
        double markedAt = 0.0;
        Vec3 velocity{0.0f};
        Vec3 spinAxis{0.0f};
        bool spinning = false;
        bool spun = false;  // was seen spinning: once still, it is spent
        bool joined = false;  // a recruit seen running: a guard from then on
        bool burst = false;  // a shot seen bursting
    };
    // What the last glance at the runner saw, in scene order.
    struct Glimpse {
        enum class Kind { Recruit, Danger, Shot, Gun };
        const SceneObject* object = nullptr;
        Memory* memory = nullptr;  // none for a gun
        Kind kind = Kind::Danger;
    };

    Memory& remember(const SceneObject& object, double now);
    void lookAtDanger(
        const SceneObject& object, const Memory& memory, const SceneObject* groupOf, RunnerView& view) const;

    std::unordered_map<const SceneObject*, Memory> memory_;
    mutable std::unordered_map<const SceneObject*, int> groups_;
    std::vector<Footprint> shotSpots_;  // where shots were seen to burst
    std::vector<Glimpse> glimpsed_;
    bool heroSeen_ = false;  // by the last glance: nothing else is seen without him
};

}  // namespace escort::bot
