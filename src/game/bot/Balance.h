#pragma once
// Balance runs: the autoplay bot plays each level type's levels many times at varied seeds, and
// what came of each run is summed up per level for the designers. Each level type plays and
// reports its own part (levels/LevelType.h); the table, the CSV and the chart put the parts
// together.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "bot/Personality.h"
#include "engine/app/HeadlessRun.h"

namespace escort::bot {

class AutoPlayer;
class ChartSheet;
struct ChartPanel;

struct BalanceOptions {
    std::vector<int> levels{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};  // the runner's layouts to play
    int runs = 20;
    std::uint64_t seed = 1;
    std::set<std::string> leftOut;  // level types not played, by their scenes
    bool careless = true;  // also measure how a careless player fares
    bool noSteering = true;  // ... and one who never steers
};

// One row of the CSV: a level's label and how often it was won, then the level type's own
// columns by name.
struct BalanceRow {
    std::string level;  // "4", "dome"
    int runs = 0;
    double winRate = 0, carelessWinRate = 0, noSteeringWinRate = 0;
    std::map<std::string, double> columns;
};

// A colour of the chart's key and what it stands for.
struct ChartKeyEntry {
    glm::vec4 colour{1.0f};
    std::string words;
};

// A level type's part of a balance run.
class BalancePart {
public:
    virtual ~BalancePart() = default;

    // Plays its levels as the options ask; `say` hears of each level as it is done.
    virtual void play(const BalanceOptions& options, const std::function<void(const std::string&)>& say) = 0;

    // Its lines of the table.
    virtual void printTable(std::ostream& out, const BalanceOptions& options) const = 0;
    // Its columns of the CSV, beyond those every row has, in order; and its rows.
    virtual std::vector<std::string> columns() const = 0;
    virtual std::vector<BalanceRow> rows() const = 0;
    // Its entries of the chart's key, its panels, and each panel drawn.
    virtual std::vector<ChartKeyEntry> chartKey() const { return {}; }
    virtual int chartPanels() const = 0;
    virtual void drawPanel(int panel, ChartSheet& sheet, const ChartPanel& at, const BalanceOptions& options) const = 0;
};

struct BalanceReport {
    BalanceOptions options;
    struct Played {
        std::string scene;
        std::unique_ptr<BalancePart> part;
    };
    std::vector<Played> parts;  // in the level types' order

    // The part of that kind, if it was played.
    template <class Part> const Part* find() const
    {
        for (const Played& p : parts)
            if (const auto* found = dynamic_cast<const Part*>(p.part.get())) return found;
        return nullptr;
    }
};

// Plays everything the options ask for; `progress` hears of each level as it is done.
BalanceReport runBalance(const BalanceOptions& options, const std::function<void(const std::string&)>& progress = {});

// "3-7", "4" or "1,3,5-6" into levels; throws std::invalid_argument for anything else.
std::vector<int> parseLevels(const std::string& text);

// For a level type's part: a run of its scene at a seed, from a fresh save in memory; and the
// run stepped with the player until its first result or the limit (true on a result), with
// `everyFrame` after each frame.
RunOptions balanceRun(const std::string& scene, std::uint64_t seed);
bool playUntilResult(HeadlessRun& run, AutoPlayer& player, double limit, const std::function<void()>& everyFrame);
std::optional<LevelResult> firstResult(const HeadlessRun& run);

}  // namespace escort::bot
