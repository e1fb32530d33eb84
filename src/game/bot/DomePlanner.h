#pragma once
// Where to steer the dome next: the same grid of moments and places as for the runner, paying
// for each dome pickup and coin the dome would sweep up where it is widest.

#include <vector>

#include "bot/RunnerPlanner.h"
#include "bot/Seen.h"

namespace escort::bot {

struct DomePlan {
    float target = 0.0f;
    std::vector<float> path;
    int pickups = 0;  // dome pickups the path takes
    int coins = 0;
};

// `search`, when given, is the bot's own, kept from plan to plan (PathGrid.h).
DomePlan planDome(const DomeView& view, float committed, const Steering& steering, PathSearch* search = nullptr);

}  // namespace escort::bot
