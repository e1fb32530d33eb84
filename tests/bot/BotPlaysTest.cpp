// The autoplay bot plays whole levels on the real scenes, as a player would: it taps Start,
// steers, reads the result screen, presses continue, watches the coins fly into the counter and
// starts the next level, which loads with the counters advanced.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "bot/AutoPlayer.h"
#include "bot/Balance.h"
#include "dome/Ladder.h"
#include "engine/app/HeadlessRun.h"
#include "support/RunEscort.h"
#include "support/TraceReader.h"

namespace escort::bot {
namespace {

using Json = nlohmann::json;
using test::only;
using test::traceLines;
using test::writesOf;

int frameOfLast(const std::vector<Json>& lines, const std::string& key)
{
    int frame = -1;
    for (const Json& l : only(lines, "store"))
        if (l["key"] == key) frame = l["frame"].get<int>();
    return frame;
}

struct Played {
    std::vector<Json> trace;
    std::vector<std::string> presses;
};

// One level from the start of the scene until a little after it has loaded again.
Played play(const std::string& scene, std::uint64_t seed, double limit, Skill skill = Skill::Good, int cycle = 0)
{
    std::ostringstream trace;
    RunOptions options;
    options.scene = scene;
    options.seed = seed;
    options.trace = &trace;
    if (cycle > 0) options.saved = {{"levelScore", cycle}, {"levelNumScore", cycle}};
    HeadlessRun run(options);
    AutoPlayer bot(skill);
    run.setBeforeFrame([&bot](HeadlessRun& r) { bot.beforeFrame(r); });
    while (run.time() < limit && run.outcome().sceneLoads.size() < 2) run.step();
    run.runFor(2.0);  // the next level comes up and the bot starts it
    return {traceLines(trace.str()), bot.presses()};
}

TEST(BotPlays, CycleOneToTheFinishTakesTheRewardAndStartsLevelTwo)
{
    const Played p = play("runner", 1, 40.0);
    EXPECT_EQ(p.presses, (std::vector<std::string>{"Start", "Continue(Clone)", "Start"}));
    const auto results = only(p.trace, "result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["completed"], true);
    const int spent = results[0]["money"].get<int>();
    EXPECT_GT(spent, 5);  // a well-kept squad
    EXPECT_EQ(results[0]["multiplier"].get<double>(), double(spent));

    EXPECT_EQ(writesOf(p.trace, "levelScore"), (std::vector<int>{1, 2}));
    EXPECT_EQ(writesOf(p.trace, "levelNumScore"), (std::vector<int>{1, 2}));
    EXPECT_EQ(writesOf(p.trace, "level"), (std::vector<int>{1, 2}));  // continue pressed
    const auto money = writesOf(p.trace, "money");
    ASSERT_FALSE(money.empty());
    EXPECT_EQ(money.back(), spent * spent);  // the coin shower paid money times multiplier

    const auto loads = only(p.trace, "scene");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_GT(loads[1]["frame"].get<int>(), frameOfLast(p.trace, "money"));  // after the last coin
    std::vector<std::string> reports;
    for (const Json& a : only(p.trace, "analytics"))
        reports.push_back(a["status"].get<std::string>() + " " + a["text"].get<std::string>());
    EXPECT_EQ(reports, (std::vector<std::string>{"start Level 1", "complete Level 1", "start Level 2"}));
    EXPECT_TRUE(only(p.trace, "fault").empty());
}

TEST(BotPlays, TheDomeLevelClimbsTheLadderAndTakesCoinsTimesTheMultiplier)
{
    const Played p = play("dome", 2, 90.0);
    EXPECT_EQ(p.presses, (std::vector<std::string>{"Start", "Continue(Clone)", "Start"}));
    const auto results = only(p.trace, "result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["completed"], true);
    const int coins = results[0]["money"].get<int>();
    const int multiplier = int(results[0]["multiplier"].get<double>());
    EXPECT_GT(coins, 0);
    EXPECT_GE(rungOf(multiplier), 1);  // on the ladder: 2 or more
    EXPECT_EQ(writesOf(p.trace, "level"), (std::vector<int>{1, 2}));
    ASSERT_FALSE(writesOf(p.trace, "money").empty());
    EXPECT_EQ(writesOf(p.trace, "money").back(), coins * multiplier);
    const auto loads = only(p.trace, "scene");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_GT(loads[1]["frame"].get<int>(), frameOfLast(p.trace, "money"));
    // A dome worn out on the ladder is gone; the hero runs on through the panels left, and
    // those find no dome to raise. Nothing else may miss anything.
    for (const Json& f : only(p.trace, "fault")) {
        EXPECT_EQ(f["where"], "BonusPanel trigger contact") << f.dump();
        EXPECT_GT(f["frame"].get<int>(), results[0]["frame"].get<int>()) << f.dump();
    }
}

TEST(BotPlays, ALostLevelIsRetriedWithTheCountersAsTheyWere)
{
    // A careless player on cycle 10 runs into a wall.
    const Played p = play("runner", 1, 40.0, Skill::Careless, 10);
    EXPECT_EQ(p.presses, (std::vector<std::string>{"Start", "Retry(Clone)", "Start"}));
    const auto results = only(p.trace, "result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["completed"], false);
    EXPECT_TRUE(writesOf(p.trace, "levelScore").empty());  // the preset 10 stands
    EXPECT_TRUE(writesOf(p.trace, "levelNumScore").empty());
    EXPECT_EQ(writesOf(p.trace, "level"), (std::vector<int>{1}));  // the first-start default, not advanced
    std::vector<std::string> reports;
    for (const Json& a : only(p.trace, "analytics"))
        reports.push_back(a["status"].get<std::string>() + " " + a["text"].get<std::string>());
    EXPECT_EQ(reports, (std::vector<std::string>{"start Level 10", "fail Level 10", "start Level 10"}));
    EXPECT_EQ(only(p.trace, "scene").size(), 2u);
}

TEST(BotPlays, FromTheCommandLineTheSameRunEveryTime)
{
    const auto folder = test::freshFolder("bot-sim");
    std::string traces[2];
    for (std::string& text : traces) {
        const auto file = folder / "trace.jsonl";
        const test::CommandResult r =
            test::runEscort("sim --scene runner --bot --seed 3 --seconds 20 --trace " + file.string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("completed, reward "), std::string::npos) << r.output;
        std::ifstream in(file);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[0], traces[1]);  // the bot's noise comes from the seed

    // Any layout from a save in memory.
    const test::CommandResult seven = test::runEscort("sim --scene runner --level 7 --bot --seconds 3");
    ASSERT_EQ(seven.exitCode, 0) << seven.output;
    EXPECT_NE(seven.output.find("start \"Level 7\""), std::string::npos) << seven.output;
    EXPECT_NE(test::runEscort("sim --scene runner --level 11").exitCode, 0);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace escort::bot
