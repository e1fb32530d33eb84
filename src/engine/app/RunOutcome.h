#pragma once

// What a run has done so far, gathered line by line as its trace is written. The sim's
// summary, the window, the tools and the tests read it as data, never as printed text.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Trace.h"

namespace escort {

// How a level ended, as the game's result line says: the values are those the trace holds.
struct LevelResult {
    bool completed = false;
    double delay = 0.0;  // seconds before the result screen
    std::int32_t money = 0;
    double multiplier = 0.0;
};

struct AnalyticsLine {
    std::string status;  // "start", "complete", "fail"
    std::string text;
};

struct RunOutcome {
    std::uint64_t frames = 0;
    double seconds = 0;
    std::vector<std::string> sceneLoads;  // scene names, in order
    std::map<std::string, std::int32_t> lastWrites;  // the saved state's keys, as last written
    std::uint64_t storeWrites = 0;
    std::vector<AnalyticsLine> analytics;
    std::vector<LevelResult> results;
    std::uint64_t faults = 0;  // missing references and the like, counted
    std::vector<std::string> notices;  // problems with the save and the outbox, one line each

    void observe(const Trace::Fields& line);
};

// The engine knows a level's end without knowing the game's words: the game registers how its
// result line reads, once, beside the code that writes it (as components register themselves).
using LevelResultReader = std::optional<LevelResult> (*)(const Trace::Fields& line);
bool registerLevelResultReader(LevelResultReader reader);

}  // namespace escort
