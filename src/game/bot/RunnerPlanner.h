#pragma once
// Where to steer the hero next. The next seconds are laid out as a grid of moments and places
// across the road; being at a place at a moment costs what it would bring there (a dead hero
// most, then guards lost, shots taken, a firing lane crossed; recruits taken pay), dangers
// moving as they were seen to move. The cheapest path through the grid says where to go.

#include <vector>

#include "bot/PathGrid.h"
#include "bot/Seen.h"

namespace escort::bot {

struct RunnerPlan {
    float target = 0.0f;  // where the finger should take the hero now
    std::vector<float> path;  // the hero's place at each moment ahead
    float cost = 0.0f;
    bool heroHit = false;  // no way found past everything
    float guardsLost = 0.0f;  // what the path is expected to cost the squad
    int recruits = 0;  // and to bring it
};

// `committed` is the target the finger already works toward for the next `reaction` seconds.
// `search`, when given, is the bot's own, kept from plan to plan (PathGrid.h).
RunnerPlan planRunner(const RunnerView& view, float committed, const Steering& steering, PathSearch* search = nullptr);

}  // namespace escort::bot
