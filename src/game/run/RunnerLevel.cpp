// The runner level type: its scene, its keys of the saved state, how the bot plays it (it sees
// the road ahead of the hero and steers for the cheapest way through) and its part of a balance
// run.
#include "bot/PlannedSight.h"
#include "bot/RunnerPlanner.h"
#include "levels/LevelType.h"
#include "run/RunnerBalance.h"
#include "run/SavedKeys.h"

namespace escort {

namespace {

using RunnerSight =
    bot::PlannedSight<bot::RunnerView, &bot::Sight::glanceAtRunner, &bot::Sight::describeRunner, &bot::planRunner>;

const bool registered = registerLevelType({
    .scene = "runner",
    .order = 1,
    .savedKeys = {kRunnerLevelKey, kRunnerCycleKey},
    .onScreen = &bot::Sight::runnerOnScreen,
    .sight = [] { return std::make_unique<RunnerSight>(); },
    .balance = [] { return std::make_unique<RunnerBalance>(); },
});

}  // namespace

}  // namespace escort
