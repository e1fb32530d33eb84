// A level type added by the steps of docs/architecture.md ("A new level type") and nothing
// more: its folder (this one: its hero, its saved key, its registration, its figure) and its
// scene. The game's tools find it where they find the runner and the dome, and the autoplay bot
// plays it, steering with the drag step every level type has, through the result screen into
// the next load.
#include <gtest/gtest.h>

#include <sstream>

#include "bot/AutoPlayer.h"
#include "bot/BalanceTable.h"
#include "engine/app/HeadlessRun.h"
#include "engine/render/SceneView.h"
#include "levels/LevelType.h"
#include "leveltype/SprintHero.h"
#include "leveltype/SprintLevel.h"

namespace escort::sprint {
namespace {

TEST(NewLevelType, StandsBesideTheShippedOnesWithItsOwnSavedKey)
{
    ASSERT_NE(levelTypeOf("sprint"), nullptr);
    EXPECT_EQ(levelScenesInWords(), "runner, dome or sprint");
    const std::vector<std::string_view> keys = savedKeys();
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back(), "sprints") << "after every shipped key, in the order of the level types";
}

TEST(NewLevelType, TheBotPlaysItThroughTheResultScreenIntoTheNextLoad)
{
    RunOptions options;
    options.scene = sprintScene();
    options.seed = 3;
    HeadlessRun run(options);
    bot::AutoPlayer player;
    run.setBeforeFrame([&](HeadlessRun& r) { player.beforeFrame(r); });

    render::SceneView view;
    render::DrawList frame;
    view.build(run.engine(), render::ViewSettings{}, frame);
    EXPECT_GT(frame.meshes.size(), 1u) << "the road and the sprinter's own figure";

    std::optional<float> finishedAt;
    bool seenOnScreen = false;
    while (run.time() < 40.0 && run.outcome().sceneLoads.size() < 2) {
        run.step();
        if (const LevelType* type = levelTypeOnScreen(run.engine()))
            seenOnScreen = seenOnScreen || type->scene == "sprint";
        const SprintHero& hero = run.engine().find("Sprinter")->component<SprintHero>();
        if (hero.finished && !finishedAt) finishedAt = hero.object().position().x;
    }
    run.step();  // the level loaded again begins
    EXPECT_TRUE(seenOnScreen);
    ASSERT_TRUE(finishedAt.has_value()) << "the sprinter never reached the finish";
    EXPECT_NEAR(*finishedAt, kLane, 1.0f) << "steered into the lane by the finger";

    const RunOutcome& outcome = run.outcome();
    ASSERT_EQ(outcome.results.size(), 1u);
    EXPECT_TRUE(outcome.results[0].completed);
    EXPECT_EQ(outcome.results[0].money, 12);
    EXPECT_EQ(outcome.results[0].multiplier, 2.0);
    ASSERT_EQ(outcome.sceneLoads.size(), 2u) << "loaded again after the coin shower";
    EXPECT_GT(run.time(), 4.0) << "the run, the result screen and the coin shower take their time";
    ASSERT_GE(player.presses().size(), 2u);
    EXPECT_EQ(player.presses()[0], "Start");
    EXPECT_EQ(player.presses()[1], "Continue(Clone)");
    EXPECT_EQ(run.store().read("money"), 24) << "the reward, twelve coins twice over";
    EXPECT_EQ(run.store().read("level"), 2) << "taken with continue";
    EXPECT_EQ(run.store().read("sprints"), 2) << "one for each load";
    EXPECT_EQ(outcome.faults, 0u);
}

TEST(NewLevelType, AddsItsPartToTheBalance)
{
    bot::BalanceOptions options;
    options.runs = 1;
    options.leftOut = {"runner", "dome"};
    options.careless = false;
    options.noSteering = false;
    const bot::BalanceReport report = bot::runBalance(options);
    ASSERT_EQ(report.parts.size(), 1u);
    std::ostringstream table, csv;
    bot::printBalanceTable(table, report);
    bot::writeBalanceCsv(csv, report);
    EXPECT_EQ(table.str(), "Sprint, 1 bot runs: won 1, reward 24.0\n");
    EXPECT_EQ(
        csv.str(), "level,runs,win_rate,careless_win_rate,no_steering_win_rate,reward\nsprint,1,1.000,,,24.000\n");
}

}  // namespace
}  // namespace escort::sprint
