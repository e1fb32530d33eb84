#pragma once
// The autoplay bot's eyes and hand in one type of level (levels/LevelType.h gives each type's):
// a look at what is drawn, then where to steer from what it saw. The bot does the rest the same
// in every level: the start and the result screen's buttons, the hand's reaction, noise and
// drift, the finger on the glass.

#include "bot/PathGrid.h"

namespace escort {
class Engine;
}

namespace escort::bot {

// What every level's look says: whether the run is going, and where the hero stands across
// the road.
struct LevelLook {
    bool started = false;
    float heroX = 0.0f;
};

class LevelSight {
public:
    virtual ~LevelSight() = default;

    // `now` is the real time of the look, in seconds; motion is measured between looks.
    virtual LevelLook look(const Engine& engine, double now) = 0;
    // Where the finger should take the hero, from the last look; `committed` is the target the
    // finger already works toward for the next `steering.reaction` seconds.
    virtual float plan(float committed, const Steering& steering) = 0;
    // A new scene: nothing seen before it means anything now.
    virtual void forget() = 0;
};

}  // namespace escort::bot
