#pragma once
// Where to steer the hero next: tries every place across the road, plays the next couple of
// seconds forward for each (the hero drifting there at the finger's pace, the squad ahead of
// him, dangers moving as they were seen to move) and takes the cheapest. Dead hero is dearest,
// then guards lost; recruits taken pay.

#include "bot/Seen.h"

namespace escort::bot {

struct Steering {
    float reaction = 0.2f;       // seconds before the finger acts on a decision
    float lateralSpeed = 10.0f;  // road units a second the finger can move the hero
    float left = -4.0f;          // how far the hero can go
    float right = 4.0f;
};

struct PlanCost {
    float total = 0.0f;
    bool heroHit = false;
    float guardsLost = 0.0f;
    int recruitsTaken = 0;
};

// What holding for `target` costs from what was seen, having aimed at `previousTarget` so far.
PlanCost costOfTarget(const RunnerView& view, float target, float previousTarget, const Steering& steering);

// The cheapest target across the road.
float chooseRunnerTarget(const RunnerView& view, float previousTarget, const Steering& steering);

}  // namespace escort::bot
