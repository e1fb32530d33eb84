#pragma once
// The dome's part of a balance run: the dome level played on a fresh road at each seed, by the
// bot, a careless player and one who never steers.

#include <array>
#include <cstdint>

#include "bot/Balance.h"
#include "dome/Ladder.h"

namespace escort {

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

DomeRun playDomeLevel(std::uint64_t seed, bot::Skill skill);

struct DomeStats {
    int runs = 0;
    double winRate = 0, carelessWinRate = 0, noSteeringWinRate = 0;
    // The shortest and the longest a run that is never steered lasts, from the start tap.
    double noSteeringLasted[2] = {0, 0};
    double rung = 0, coins = 0, multiplier = 0, reward = 0, pickups = 0;
    std::array<int, kLadder.size()> rungs{};  // won bot runs by the rung they ended on (1 to 9: x2 to x25)
    int lostRuns = 0;
};

class DomeBalance final : public bot::BalancePart {
public:
    void play(const bot::BalanceOptions& options, const std::function<void(const std::string&)>& say) override;
    void printTable(std::ostream& out, const bot::BalanceOptions& options) const override;
    std::vector<std::string> columns() const override;
    std::vector<bot::BalanceRow> rows() const override;
    int chartPanels() const override { return 1; }
    void drawPanel(int panel, bot::ChartSheet& sheet, const bot::ChartPanel& at,
        const bot::BalanceOptions& options) const override;

    const DomeStats& stats() const noexcept { return stats_; }

private:
    DomeStats stats_;
};

}  // namespace escort
