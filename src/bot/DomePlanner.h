#pragma once
// Where to steer the dome next: for every place across the road, what the dome would sweep up
// in the next few seconds drifting there; dome pickups count most, coins too.

#include "bot/RunnerPlanner.h"
#include "bot/Seen.h"

namespace escort::bot {

struct DomeTake {
    float value = 0.0f;
    int pickups = 0;
    int coins = 0;
};

DomeTake takeOfTarget(const DomeView& view, float target, float previousTarget, const Steering& steering);

float chooseDomeTarget(const DomeView& view, float previousTarget, const Steering& steering);

}  // namespace escort::bot
