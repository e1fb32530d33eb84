// A whole dome level on the real scene, played by the autoplay bot: it steers the dome onto the
// pickup lines, reaches the ladder big enough to climb it, completes on the rung where the dome
// wears out, and the result screen's continue button takes the reward. The same run plays from
// the command line with a save folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "bot/AutoPlayer.h"
#include "bot/Balance.h"
#include "dome/Field.h"
#include "engine/app/HeadlessRun.h"
#include "engine/view/Renderers.h"
#include "support/RunEscort.h"

namespace escort::test {
namespace {

constexpr std::uint64_t kSeed = 4;

std::vector<std::string> traceLines(const std::string& text, const std::string& event)
{
    std::vector<std::string> found;
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);)
        if (l.find(R"("event":")" + event + R"(")") != std::string::npos) found.push_back(l);
    return found;
}

// The value of the last write of `key` in the trace; -1 if none.
int lastWrite(const std::string& trace, const std::string& key)
{
    int value = -1;
    for (const std::string& l : traceLines(trace, "store")) {
        const std::string tag = R"("key":")" + key + R"(","value":)";
        if (const auto at = l.find(tag); at != std::string::npos) value = std::stoi(l.substr(at + tag.size()));
    }
    return value;
}

int pickupsTaken(const Engine& engine)
{
    int taken = 0;
    std::function<void(const SceneObject&)> visit = [&](const SceneObject& o) {
        if (o.name() == "FieldPatron(Clone)" && !o.component<MeshRenderer>().enabled) ++taken;
        for (const auto& child : o.children()) visit(*child);
    };
    for (const auto& root : engine.roots()) visit(*root);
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
        multiplier = field.x1;
        if (field.x1 == 1) {
            sizeAtLadder = field.scale;
            pickups = pickupsTaken(run.engine());
        }
    }
    ASSERT_EQ(run.outcome().sceneLoads.size(), 2u) << "the level did not end in the reward and a reload";
    EXPECT_GE(pickups, 6);
    EXPECT_GT(sizeAtLadder, 3.6f);
    EXPECT_GT(coins, 0);
    EXPECT_GE(bot::rungOf(multiplier), 1);

    const auto data = freshFolder("dome-scenario");
    const auto played = runEscort("sim --scene dome --bot --seed " + std::to_string(kSeed) + " --seconds 60 --data " +
        data.string() + " --trace -");
    ASSERT_EQ(played.exitCode, 0) << played.output.substr(0, 2000);
    const std::string& trace = played.output;
    const auto results = traceLines(trace, "result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NE(results[0].find(R"("completed":true,"delay":1.0,"money":)" + std::to_string(coins) + R"(,"multiplier":)" +
                  std::to_string(multiplier) + ".0"),
        std::string::npos)
        << results[0];
    // The continue tap advances the level; the coin shower saves coins times the multiplier;
    // then the level loads again.
    EXPECT_EQ(lastWrite(trace, "level"), 2);
    EXPECT_EQ(lastWrite(trace, "money"), coins * multiplier);
    const auto loads = traceLines(trace, "scene");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_GT(trace.find(loads[1]), trace.rfind(R"("key":"money")"));
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace escort::test
