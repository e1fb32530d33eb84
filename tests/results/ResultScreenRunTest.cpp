// The result screen on the real scenes, through the `escort sim` command line: the runner
// started by its Start button, a result handed to the facade, the buttons tapped when shown.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/RunEscort.h"
#include "support/TraceReader.h"

namespace escort::test {
namespace {

std::filesystem::path script(const std::string& name, const std::string& text)
{
    const auto folder = freshFolder("results-" + name);
    const auto file = folder / "input.jsonl";
    std::ofstream(file) << text;
    return file;
}

TEST(ResultScreenRun, AWonRunnerLevelSavesTheRewardCoinByCoinAdvancesTheLevelAndReloads)
{
    // The continue button shows 0.5 + 1 + 0.5 + 1 s after the call: the item's own wait and
    // the second for the multiplied count-up.
    const auto input = script("won", "{\"t\": 0.2, \"tap\": \"Start\"}\n{\"t\": 3.5, \"tap\": \"Continue(Clone)\"}\n");
    const auto run =
        runEscort("sim --scene runner --seconds 7 --input " + input.string() + " --complete 0.5,1.0,37,3.0 --trace -");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = traceLines(run.output);

    std::vector<std::pair<double, int>> money;
    double result = -1, level = -1, reload = -1;
    for (const auto& line : lines) {
        const double t = line["t"].get<double>();
        if (line["event"] == "result") result = t;
        if (line["event"] == "store" && line["key"] == "money" && result >= 0)
            money.emplace_back(t, line["value"].get<int>());
        if (line["event"] == "store" && line["key"] == "level" && result >= 0) {
            EXPECT_EQ(line["value"], 2);
            level = t;
        }
        if (line["event"] == "scene" && t > 0 && reload < 0) reload = t;
        if (line["event"] == "fault") ADD_FAILURE() << line.dump();
    }
    EXPECT_EQ(only(lines, "result"),
        (std::vector<nlohmann::json>{{{"frame", 30}, {"t", 0.5}, {"event", "result"}, {"completed", true},
            {"delay", 1.0}, {"money", 37}, {"multiplier", 3.0}}}));
    ASSERT_EQ(money.size(), 51u);
    EXPECT_EQ(money[0].second, 2);
    EXPECT_EQ(money[1].second, 13);
    EXPECT_EQ(money[0].first, money[1].first);
    for (std::size_t i = 2; i < money.size(); ++i) EXPECT_EQ(money[i].second, money[i - 1].second + 2);
    EXPECT_EQ(money.back().second, 111);
    // "level" advances a tenth of a second after the press; the coins follow, and the scene
    // loads again half a second after the last one.
    EXPECT_NEAR(level, 3.5 + 0.1, 0.04);
    EXPECT_GT(money.front().first, level);
    EXPECT_NEAR(reload - money.back().first, 0.5, 0.02);
    EXPECT_NE(run.output.find("level=2"), std::string::npos);
}

TEST(ResultScreenRun, AFailureShowsRetryWhichReloadsAtOnceAndAResultWithoutAMenuIsAFault)
{
    const auto input = script("lost", "{\"t\": 1.5, \"tap\": \"Retry(Clone)\"}\n");
    const auto run =
        runEscort("sim --scene results --seconds 2 --input " + input.string() + " --fail 0.2,0.1 --trace -");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    double reload = -1;
    bool failed = false;
    for (const auto& line : traceLines(run.output)) {
        if (line["event"] == "result") {
            failed = true;
            EXPECT_EQ(line["completed"], false);
            EXPECT_EQ(line["money"], 0);
        }
        if (line["event"] == "scene" && line["t"].get<double>() > 0) reload = line["t"].get<double>();
        if (line["event"] == "store" && failed) {
            EXPECT_NE(line["key"], "level");
        }
    }
    EXPECT_TRUE(failed);
    EXPECT_NEAR(reload, 1.5 + 0.1, 0.04);

    // At 0 s no finish menu has had its first frame: the call is a missing reference.
    const auto early = runEscort("sim --scene results --seconds 0.1 --complete 0,1,4,4 --trace -");
    ASSERT_EQ(early.exitCode, 0) << early.output;
    const auto earlyLines = traceLines(early.output);
    EXPECT_EQ(faultsIn(earlyLines), (std::vector<TracedFault>{{"missing reference", "escort sim --complete"}}))
        << early.output;
    EXPECT_EQ(countEvents(earlyLines, "result"), 0u);
}

TEST(ResultScreenRun, MalformedResultOptionsAreRefusedWithAClearMessage)
{
    for (const char* bad : {"--complete 1,1,4", "--complete 1,1,4.5,2", "--complete 1,1,4,x", "--fail 1",
             "--fail -1,0.1", "--complete 1,1,4,2,"}) {
        const auto run = runEscort(std::string("sim --scene results --seconds 0.1 ") + bad);
        EXPECT_NE(run.exitCode, 0) << bad;
        EXPECT_NE(run.output.find(std::string(bad).substr(0, std::string(bad).find(' '))), std::string::npos)
            << bad << ": " << run.output;
    }
}

}  // namespace
}  // namespace escort::test
