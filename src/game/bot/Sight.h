#pragma once
// The autoplay bot's eyes. Each look walks what is drawn and turns it into a view of the road:
// who is a waiting recruit and who already runs with the hero, what is deadly and how it moves,
// where shots come down and where they stopped. It remembers what a watching player would
// (who has joined, what has stopped spinning, where a shot was seen to burst) and nothing a
// player could not see.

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

    // `now` is the real time of the look, in seconds; motion is measured between looks.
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
    Memory& remember(const SceneObject& object, double now);
    void lookAtDanger(const SceneObject& object, const Memory& memory, const SceneObject* groupOf, RunnerView& view);

    std::unordered_map<const SceneObject*, Memory> memory_;
    std::unordered_map<const SceneObject*, int> groups_;
    std::vector<Footprint> shotSpots_;  // where shots were seen to burst
};

}  // namespace escort::bot
