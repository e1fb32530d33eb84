#pragma once

// How the commands tell what a run did, in lines for a person.
#include <ostream>
#include <string>

#include "engine/app/HeadlessRun.h"
#include "engine/app/RunOutcome.h"

namespace escort::command {

// "completed, reward 16 (money 4 x multiplier 4)": the reward as the result screen counts it
// and the coins save it; or "failed".
std::string describe(const LevelResult& result);

// The summary `escort sim` prints after a run. `kept`: the saved state is on disk at the end
// (a run with a data folder that could not keep it says so).
void printSummary(std::ostream& out, const RunOutcome& outcome, const RunOptions& options, bool kept = true);

}  // namespace escort::command
