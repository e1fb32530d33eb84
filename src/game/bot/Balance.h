#pragma once
// Balance runs: the autoplay bot plays runner layouts and the dome level many times at varied
// seeds, and what came of each run is summed up per level for the designers.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bot/Personality.h"
#include "dome/Ladder.h"

namespace escort::bot {

// One runner level played once.
struct RunnerRun {
    bool won = false;
    int recruited = 0;  // guards taken into the squad
    int lost = 0;  // guards lost to hazards
    int spent = 0;  // guards spent at the finish
    long reward = 0;  // money times multiplier; 0 for a lost level
    double seconds = 0;  // from the start tap to the result
};

// The dome level played once.
struct DomeRun {
    bool won = false;
    int rung = 0;  // panels of the ladder passed, 0 to 9
    int coins = 0;
    int multiplier = 0;  // as handed to the result; 0 for a lost level
    long reward = 0;
    int pickups = 0;  // dome pickups taken, those laid by hand too
    float sizeAtLadder = 0.0f;  // the dome's size at the first panel; 0 if it never got there
    double seconds = 0;  // from the start tap to the result
};

// Plays runner cycle `level` (1 to 10) from a fresh save with the given seed.
RunnerRun playRunnerLevel(int level, std::uint64_t seed, Skill skill);
DomeRun playDomeLevel(std::uint64_t seed, Skill skill);

struct RunnerLevelStats {
    int level = 0;
    int runs = 0;
    double winRate = 0, carelessWinRate = 0, noSteeringWinRate = 0;
    double recruited = 0, lost = 0, spent = 0, reward = 0;  // means over the bot's runs
};

struct DomeStats {
    int runs = 0;
    double winRate = 0, carelessWinRate = 0, noSteeringWinRate = 0;
    // The shortest and the longest a run that is never steered lasts, from the start tap.
    double noSteeringLasted[2] = {0, 0};
    double rung = 0, coins = 0, multiplier = 0, reward = 0, pickups = 0;
    std::array<int, kLadder.size()> rungs{};  // won bot runs by the rung they ended on (1 to 9: x2 to x25)
    int lostRuns = 0;
};

struct BalanceOptions {
    std::vector<int> levels{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    int runs = 20;
    std::uint64_t seed = 1;
    bool dome = true;
    bool careless = true;  // also measure how a careless player fares
    bool noSteering = true;  // ... and one who never steers
};

struct BalanceReport {
    BalanceOptions options;
    std::vector<RunnerLevelStats> levels;
    std::optional<DomeStats> dome;
};

// Plays everything the options ask for; `progress` hears of each level as it is done.
BalanceReport runBalance(const BalanceOptions& options, const std::function<void(const std::string&)>& progress = {});

// "3-7", "4" or "1,3,5-6" into levels; throws std::invalid_argument for anything else.
std::vector<int> parseLevels(const std::string& text);

}  // namespace escort::bot
