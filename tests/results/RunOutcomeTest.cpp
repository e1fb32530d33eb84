// A run's outcome, read as data off its trace as it is written: the facade's result line comes
// back as the result it was given, with the scene loads, the saved values and the reports.
#include <gtest/gtest.h>

#include "engine/app/HeadlessRun.h"
#include "results/EASY.h"

namespace escort::test {
namespace {

TEST(RunOutcome, TellsTheResultsAsTheFacadeGaveThemAndWhatTheRunSaved)
{
    RunOptions options;
    options.scene = "runner";
    HeadlessRun run(options);
    run.at(0.5, [](HeadlessRun&) { EASY::Fail(0.1f); });
    run.at(1.0, [](HeadlessRun&) { EASY::Complete(1.0f, 37, 2.5f); });
    run.runFor(1.5);

    const RunOutcome& outcome = run.outcome();
    ASSERT_EQ(outcome.results.size(), 2u);
    EXPECT_FALSE(outcome.results[0].completed);
    EXPECT_EQ(outcome.results[0].delay, 0.1) << "the decimal the trace wrote, not the float's widening";
    EXPECT_EQ(outcome.results[0].money, 0);
    EXPECT_TRUE(outcome.results[1].completed);
    EXPECT_EQ(outcome.results[1].money, 37);
    EXPECT_EQ(outcome.results[1].multiplier, 2.5);

    EXPECT_EQ(outcome.sceneLoads, std::vector<std::string>{"runner"});
    EXPECT_EQ(outcome.lastWrites.at("level"), 1) << "the facade's defaults";
    EXPECT_EQ(outcome.lastWrites.at("levelNumScore"), 1) << "the runner's first cycle";
    ASSERT_FALSE(outcome.analytics.empty());
    EXPECT_EQ(outcome.analytics.front().status, "start");
    EXPECT_EQ(outcome.analytics.front().text, "Level 1");
    EXPECT_EQ(outcome.faults, 0u);
    EXPECT_EQ(outcome.frames, 90u);
    EXPECT_DOUBLE_EQ(outcome.seconds, 1.5);
}

}  // namespace
}  // namespace escort::test
