// A whole dome level on the real scene, played by the autoplay bot: it steers the dome onto the
// pickup lines, reaches the ladder big enough to climb it, completes on the rung where the dome
// wears out, and the result screen's continue button takes the reward. The same run plays from
// the command line with a save folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bot/AutoPlayer.h"
#include "bot/Balance.h"
#include "dome/Field.h"
#include "dome/Ladder.h"
#include "engine/app/HeadlessRun.h"
#include "engine/core/SceneTree.h"
#include "engine/view/Renderers.h"
#include "support/RunEscort.h"
#include "support/TraceReader.h"

namespace escort::test {
namespace {

constexpr std::uint64_t kSeed = 4;

int pickupsTaken(const Engine& engine)
{
    int taken = 0;
    visitRoots(engine.roots(), Walk::Everything, [&](const SceneObject& o) {
        if (o.name() == "FieldPatron(Clone)" && !o.component<MeshRenderer>().enabled) ++taken;
    });
    return taken;
}

TEST(DomeScenario, TheBotTakesPickupsClimbsTheLadderCompletesAndTakesTheReward)
{
    RunOptions options;
    options.scene = "dome";
    options.seed = kSeed;
    HeadlessRun run(options);
    bot::AutoPlayer player;
    run.setBeforeFrame([&player](HeadlessRun& r) { player.beforeFrame(r); });
    int coins = 0, pickups = 0, multiplier = 1;
    float sizeAtLadder = 0.0f;
    while (run.time() < 90.0 && run.outcome().sceneLoads.size() < 2) {
        run.step();
        if (!run.outcome().results.empty()) continue;  // what the level ended with stands
        const SceneObject* dome = run.engine().findNamed("Field");
        if (dome == nullptr || dome->isDestroyed()) continue;
        const Field& field = dome->component<Field>();
        coins = field.money;
        multiplier = field.multiplier;
        if (field.multiplier == 1) {
            sizeAtLadder = field.scale;
            pickups = pickupsTaken(run.engine());
        }
    }
    ASSERT_EQ(run.outcome().sceneLoads.size(), 2u) << "the level did not end in the reward and a reload";
    EXPECT_GE(pickups, 6);
    EXPECT_GT(sizeAtLadder, 3.6f);
    EXPECT_GT(coins, 0);
    EXPECT_GE(rungOf(multiplier), 1);

    const auto data = freshFolder("dome-scenario");
    const auto played = runEscort("sim --scene dome --bot --seed " + std::to_string(kSeed) + " --seconds 60 --data " +
        data.string() + " --trace -");
    ASSERT_EQ(played.exitCode, 0) << played.output.substr(0, 2000);
    const auto lines = traceLines(played.output);
    const auto results = only(lines, "result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["completed"], true);
    EXPECT_EQ(results[0]["delay"], 1.0);
    EXPECT_EQ(results[0]["money"], coins);
    EXPECT_EQ(results[0]["multiplier"], multiplier);
    // The continue tap advances the level; the coin shower saves coins times the multiplier;
    // then the level loads again.
    ASSERT_FALSE(writesOf(lines, "money").empty());
    EXPECT_EQ(writesOf(lines, "level").back(), 2);
    EXPECT_EQ(writesOf(lines, "money").back(), coins * multiplier);
    ASSERT_EQ(countEvents(lines, "scene"), 2u);
    std::size_t lastCoin = 0, reload = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (eventOf(lines[i]) == "store" && lines[i]["key"] == "money") lastCoin = i;
        if (eventOf(lines[i]) == "scene") reload = i;
    }
    EXPECT_GT(reload, lastCoin);
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace escort::test
