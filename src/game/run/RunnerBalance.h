#pragma once
// The runner's part of a balance run: each layout asked for, played by the bot, a careless
// player and one who never steers, and summed up per layout.

#include <cstdint>
#include <vector>

#include "bot/Balance.h"

namespace escort {

// One runner level played once.
struct RunnerRun {
    bool won = false;
    int recruited = 0;  // guards taken into the squad
    int lost = 0;  // guards lost to hazards
    int spent = 0;  // guards spent at the finish
    long reward = 0;  // money times multiplier; 0 for a lost level
    double seconds = 0;  // from the start tap to the result
};

// Plays runner cycle `level` (1 to 10) from a fresh save with the given seed.
RunnerRun playRunnerLevel(int level, std::uint64_t seed, bot::Skill skill);

struct RunnerLevelStats {
    int level = 0;
    int runs = 0;
    double winRate = 0, carelessWinRate = 0, noSteeringWinRate = 0;
    double recruited = 0, lost = 0, spent = 0, reward = 0;  // means over the bot's runs
};

class RunnerBalance final : public bot::BalancePart {
public:
    void play(const bot::BalanceOptions& options, const std::function<void(const std::string&)>& say) override;
    void printTable(std::ostream& out, const bot::BalanceOptions& options) const override;
    std::vector<std::string> columns() const override;
    std::vector<bot::BalanceRow> rows() const override;
    std::vector<bot::ChartKeyEntry> chartKey() const override;
    int chartPanels() const override { return 2; }
    void drawPanel(int panel, bot::ChartSheet& sheet, const bot::ChartPanel& at,
        const bot::BalanceOptions& options) const override;

    const std::vector<RunnerLevelStats>& levels() const noexcept { return levels_; }

private:
    std::vector<RunnerLevelStats> levels_;
};

}  // namespace escort
