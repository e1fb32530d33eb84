// Balance runs: a small one completes with a row per level and numbers that can be; the table
// reads as CSV and draws as a chart; levels are picked as designers type them. And the content
// itself: every runner layout is won by the bot and lost by a careless player.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "bot/Balance.h"
#include "bot/BalanceChart.h"
#include "bot/BalanceTable.h"
#include "dome/DomeBalance.h"
#include "engine/platform/Window.h"
#include "run/RunnerBalance.h"
#include "support/RunEscort.h"

namespace escort::bot {
namespace {

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class SmallBalance : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        BalanceOptions options;
        options.levels = {1, 6, 10};
        options.runs = 2;
        options.seed = 5;
        report = new BalanceReport(runBalance(options));
    }
    static void TearDownTestSuite() { delete report; }
    static BalanceReport* report;
};
BalanceReport* SmallBalance::report = nullptr;

TEST_F(SmallBalance, HasARowPerLevelWithNumbersThatCanBe)
{
    ASSERT_EQ(report->parts.size(), 2u) << "the runner's and the dome's";
    const RunnerBalance* runner = report->find<RunnerBalance>();
    ASSERT_NE(runner, nullptr);
    ASSERT_EQ(runner->levels().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const RunnerLevelStats& s = runner->levels()[i];
        EXPECT_EQ(s.level, (std::vector<int>{1, 6, 10})[i]);
        EXPECT_EQ(s.runs, 2);
        EXPECT_GE(s.winRate, 0.0);
        EXPECT_LE(s.winRate, 1.0);
        EXPECT_GE(s.carelessWinRate, 0.0);
        EXPECT_LE(s.carelessWinRate, 1.0);
        // Cycle 1 asks nothing of a player who never steers; cycles 6 and 10 shut the middle.
        EXPECT_EQ(s.noSteeringWinRate, s.level == 1 ? 1.0 : 0.0) << s.level;
        EXPECT_GT(s.recruited, 0.0);
        EXPECT_LE(s.spent + s.lost, s.recruited + 1e-9) << s.level;
        EXPECT_LE(s.reward, 24.0 * 24.0);
        if (s.winRate == 1.0) {
            EXPECT_GE(s.reward, s.spent);  // each won run pays spent times spent
        }
    }
    const DomeBalance* dome = report->find<DomeBalance>();
    ASSERT_NE(dome, nullptr);
    const DomeStats& d = dome->stats();
    EXPECT_GE(d.winRate, 0.0);
    EXPECT_LE(d.winRate, 1.0);
    EXPECT_GE(d.rung, 0.0);
    EXPECT_LE(d.rung, 9.0);
    int ended = d.lostRuns;
    for (const int n : d.rungs) ended += n;
    EXPECT_EQ(ended, d.runs);
    EXPECT_EQ(d.rungs[0], 0);  // a won run has passed a panel at least
    EXPECT_GE(d.noSteeringLasted[0], 8.0);  // long enough to meet the first towers
    EXPECT_LE(d.noSteeringLasted[0], d.noSteeringLasted[1]);
    EXPECT_LT(d.noSteeringLasted[1], 21.5);  // worn out before the ladder
}

TEST_F(SmallBalance, PrintsTheTableAndWritesTheSameRowsAsCsv)
{
    std::ostringstream table, csv;
    printBalanceTable(table, *report);
    writeBalanceCsv(csv, *report);
    const auto rows = lines(csv.str());
    ASSERT_EQ(rows.size(), 1u + 3u + 1u);  // header, levels, dome
    EXPECT_EQ(rows[0],
        "level,runs,win_rate,careless_win_rate,no_steering_win_rate,recruited,lost,spent,reward,rung,coins,multiplier,"
        "pickups");
    for (const auto& row : rows) EXPECT_EQ(std::count(row.begin(), row.end(), ','), 12) << row;
    EXPECT_EQ(rows[1].rfind("1,2,", 0), 0u) << rows[1];
    EXPECT_NE(rows[1].find(",1.000,1.000,1.000,"), std::string::npos) << "cycle 1 won by all three: " << rows[1];
    EXPECT_EQ(rows[4].rfind("dome,2,", 0), 0u) << rows[4];
    for (const char* heading : {"level   win  careless  no steering  recruited   lost  spent  reward", "Dome level",
             "where the runs ended", "never steered, a run lasted"})
        EXPECT_NE(table.str().find(heading), std::string::npos) << heading;
}

TEST_F(SmallBalance, TheChartHasABarForEveryNumber)
{
    const render::DrawList chart = balanceChart(*report, {1600, 1000});
    ASSERT_EQ(chart.canvases.size(), 1u);
    const render::Canvas& c = chart.canvases[0];
    // Per level: two win bars and three guard bars; the dome: lost runs and nine rungs.
    std::size_t bars = 0;
    for (const auto& s : c.sprites) bars += s.sortingOrder == 1;
    EXPECT_EQ(bars, 3 * (2 + 3) + 10 + 5 /* the key's swatches */);
    for (const char* words : {"Runner layouts: share of runs won", "lost", "x25", "10"})
        EXPECT_TRUE(std::any_of(c.texts.begin(), c.texts.end(), [&](const auto& t) { return t.text == words; }))
            << words;

    const auto folder = test::freshFolder("balance-chart");
    try {
        ASSERT_TRUE(saveBalanceChart(*report, (folder / "chart.png").string(), {400, 250}));
        EXPECT_GT(std::filesystem::file_size(folder / "chart.png"), 1000u);
    } catch (const platform::GraphicsUnavailable& e) {
        GTEST_SKIP() << "no drawing on this machine: " << e.what();
    }
    std::filesystem::remove_all(folder);
}

TEST(BalanceLevels, ReadAsDesignersTypeThem)
{
    EXPECT_EQ(parseLevels("1-10"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(parseLevels("4"), (std::vector<int>{4}));
    EXPECT_EQ(parseLevels("2,5-7"), (std::vector<int>{2, 5, 6, 7}));
    for (const char* bad : {"", "0", "11", "3-1", "1-", "a", "1-4x", "2,,3", "-2"})
        EXPECT_THROW(parseLevels(bad), std::invalid_argument) << bad;
}

TEST(BalanceCommand, PrintsTheTableAndWritesCsvAndChart)
{
    const auto folder = test::freshFolder("balance-command");
    const auto csv = folder / "b.csv", png = folder / "b.png";
    const test::CommandResult r = test::runEscort(
        "balance --levels 2 --runs 1 --no-careless --no-dome --csv " + csv.string() + " --chart " + png.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("    2  "), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(csv));
    EXPECT_TRUE(std::filesystem::exists(png) || r.output.find("no chart") != std::string::npos) << r.output;
    EXPECT_NE(test::runEscort("balance --levels 12").exitCode, 0);
    std::filesystem::remove_all(folder);
}

// The content: each layout can be won, and from cycle 3 on, where walls first shut the middle
// of the road, a player who does not look loses it, and one who never steers always does. The
// first two only teach, steering and then walls beside the lanes: a still finger wins them.
TEST(RunnerLayoutsPlayed, EachIsWonByTheBotAndFromTheThirdLostByAPlayerWhoDoesNotSteer)
{
    for (int level = 1; level <= 10; ++level) {
        bool won = false, lost = false;
        for (std::uint64_t seed = 1; seed <= 4 && !won; ++seed) won = playRunnerLevel(level, seed, Skill::Good).won;
        for (std::uint64_t seed = 1; seed <= 4 && !lost; ++seed)
            lost = !playRunnerLevel(level, seed, Skill::Careless).won;
        EXPECT_TRUE(won) << "cycle " << level << " was not won by the bot in four tries";
        if (level >= 3) {
            EXPECT_TRUE(lost) << "cycle " << level << " was won by a careless player four times out of four";
        } else if (level == 1) {
            EXPECT_FALSE(lost) << "nothing on the first cycle's road may cost the level";
        }
        // The runner's road is the same at every seed: one run of a still finger says it all.
        const RunnerRun still = playRunnerLevel(level, 1, Skill::NoSteering);
        EXPECT_EQ(still.won, level <= 2) << "cycle " << level << ", never steered";
    }
}

}  // namespace
}  // namespace escort::bot
