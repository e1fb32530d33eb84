// The result screen heard in order: the stinger, its pulse and the quieter music as the menu
// comes in, a pop for each item, the count-up ticking and climbing step by step, the press of
// the button, and the coins home in a run that climbs coin by coin, each with its share saved.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/app/HeadlessRun.h"
#include "results/EASY.h"
#include "support/TraceReader.h"

namespace escort::test {
namespace {

using Json = nlohmann::json;

std::vector<Json> playResults(bool completed)
{
    std::ostringstream trace;
    RunOptions options;
    options.scene = "results";
    options.trace = &trace;
    std::istringstream script(completed ? R"script({"t": 4.5, "tap": "Continue(Clone)"})script"
                                        : R"script({"t": 3.0, "tap": "Retry(Clone)"})script");
    options.input = parseInputScript(script, "script");
    HeadlessRun run(options);
    // As a level's end hands its result on, a second before the menu.
    run.at(1.0, [completed](HeadlessRun&) { completed ? EASY::Complete(1.0f, 37, 3.0f) : EASY::Fail(1.0f); });
    run.runFor(7.0);
    return traceLines(trace.str());
}

std::vector<Json> named(const std::vector<Json>& lines, const std::string& name)
{
    std::vector<Json> found;
    for (const Json& l : only(lines, "sound"))
        if (l["name"] == name) found.push_back(l);
    return found;
}

double at(const Json& line)
{
    return line["t"].get<double>();
}

TEST(ResultSounds, AWinIsHeardFromTheStingerToTheLastCoinHome)
{
    const std::vector<Json> lines = playResults(true);
    const double shown = 2.0;  // the result at 1 s, a second's delay
    const auto music = named(lines, "results_loop"), victory = named(lines, "victory");
    ASSERT_EQ(music.size(), 1u);
    ASSERT_EQ(victory.size(), 1u);
    EXPECT_NEAR(at(music[0]), shown, 0.02);
    EXPECT_EQ(victory[0]["frame"], music[0]["frame"]);
    const auto pulses = only(lines, "pulse");
    ASSERT_EQ(pulses.size(), 1u);
    EXPECT_EQ(pulses[0]["strength"], "strong");
    EXPECT_EQ(pulses[0]["frame"], victory[0]["frame"]);
    EXPECT_TRUE(named(lines, "defeat").empty());

    // The reward counts up in ten steps a twentieth of a second apart from its item's delay
    // (0.35 s), then on to the reward from a second later; the badge pops at half a second.
    const auto ticks = named(lines, "tick");
    ASSERT_EQ(ticks.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(ticks[i]["step"], i);
        EXPECT_NEAR(at(ticks[i]), shown + 0.35 + (i < 10 ? 0.0 : 1.0) + 0.05 * (i % 10), 0.02) << i;
    }
    bool badge = false;
    for (const Json& pop : named(lines, "pop")) badge |= std::abs(at(pop) - (at(ticks[0]) + 0.5)) < 0.02;
    EXPECT_TRUE(badge) << "a pop as the badge shows";
    EXPECT_GE(named(lines, "pop").size(), 5u);

    const auto press = named(lines, "press");
    ASSERT_EQ(press.size(), 1u);
    EXPECT_NEAR(at(press[0]), 4.5, 0.02);

    // Each coin home is heard with its share saved in that frame; the run climbs all the way.
    const auto coins = named(lines, "coin_home");
    ASSERT_GE(coins.size(), 10u);
    for (std::size_t i = 0; i < coins.size(); ++i) {
        if (i > 0) {
            EXPECT_GT(coins[i]["step"].get<int>(), coins[i - 1]["step"].get<int>());
        }
        bool saved = false;
        for (const Json& s : only(lines, "store")) saved |= s["key"] == "money" && s["frame"] == coins[i]["frame"];
        EXPECT_TRUE(saved) << "coin " << i;
    }
    EXPECT_EQ(coins.front()["step"], 0);
    EXPECT_GE(coins.back()["step"].get<int>(), 40) << "the last of fifty coins";
}

TEST(ResultSounds, ADefeatIsHeardWithItsStingerAndNothingCounting)
{
    const std::vector<Json> lines = playResults(false);
    const auto defeat = named(lines, "defeat");
    ASSERT_EQ(defeat.size(), 1u);
    EXPECT_NEAR(at(defeat[0]), 2.0, 0.02);
    EXPECT_EQ(named(lines, "results_loop").size(), 1u);
    EXPECT_TRUE(named(lines, "victory").empty());
    EXPECT_TRUE(named(lines, "tick").empty());
    EXPECT_TRUE(named(lines, "coin_home").empty());
    EXPECT_TRUE(only(lines, "pulse").empty()) << "only a completed level is felt";
    EXPECT_EQ(named(lines, "press").size(), 1u);
}

}  // namespace
}  // namespace escort::test
