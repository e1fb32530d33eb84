// The coin shower: the pile bursts into splashes of coins that spread, fly to the money counter
// and save their share of the reward on arrival; the level loads again after the last one.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "ResultWorld.h"
#include "engine/ui/Widgets.h"
#include "results/FINISH_MENU.h"
#include "results/TAKE_MONEY.h"

namespace escort::test {
namespace {

struct MoneyWrite {
    double t;
    std::int32_t value;
};

struct Shower {
    double started = 0;  // the frame whose tick starts the shower
    std::vector<MoneyWrite> writes;  // "money" from the start on
    double reloaded = -1;
    std::vector<std::pair<double, int>> splashes;  // when coins appeared, and how many
    bool counterKeptUp = true;  // the counter showed the saved money at every frame tick
};

// Runs a shower on the test scene with the given reward and pile settings, until the scene
// loads again or `limit` seconds pass.
Shower runShower(ResultWorld& world, std::int32_t money, float multiplier,
    const std::function<void(TAKE_MONEY&)>& configure = {}, double limit = 5.0)
{
    world.loadFile(resultTestAssets() / "scenes" / "shower.json");
    if (configure) configure(world.component<TAKE_MONEY>("Menu/Pile"));
    world.step();
    FINISH_MENU& menu = world.component<FINISH_MENU>("Menu");
    menu.real_money = money;
    menu.real_multiplier = multiplier;
    world.component<TAKE_MONEY>("Menu/Pile").spray = true;

    Shower shower;
    shower.started = world.now() + ResultWorld::kFrame;
    const std::size_t linesBefore = world.traced().size();
    const std::uint64_t loads = world.engine.sceneLoads();
    int coinsBefore = 0;
    std::int32_t moneyAtTick = world.store.read("money");
    while (world.engine.sceneLoads() == loads && world.now() - shower.started < limit) {
        world.step();
        if (world.engine.sceneLoads() != loads) break;
        int coins = 0;
        for (const auto& child : world.object("Menu").children()) coins += child->name() == "Coin(Clone)";
        if (coins > coinsBefore) shower.splashes.emplace_back(world.now() - shower.started, coins - coinsBefore);
        coinsBefore = coins;
        // Coins arrive after the frame ticks, so the counter shows them from the next frame on.
        const std::string shown = world.component<TextLabel>("TextCanvas(Clone)/Counter").text;
        if (shown != std::to_string(moneyAtTick)) shower.counterKeptUp = false;
        moneyAtTick = world.store.read("money");
    }
    const auto lines = world.traced();
    for (std::size_t i = linesBefore; i < lines.size(); ++i) {
        const auto& j = lines[i];
        if (j["event"] == "store" && j["key"] == "money")
            shower.writes.push_back({j["t"].get<double>() - shower.started, j["value"].get<std::int32_t>()});
        if (j["event"] == "scene" && shower.reloaded < 0) shower.reloaded = j["t"].get<double>() - shower.started;
    }
    return shower;
}

TEST(CoinShower, ThirtySevenTimesThreeSavesThirteenFirstThenTwoPerCoinAndReloadsAfterTheLast)
{
    ResultWorld world;
    const Shower shower = runShower(world, 37, 3.0f, [](TAKE_MONEY&) {});
    ASSERT_EQ(shower.writes.size(), 51u);
    EXPECT_EQ(shower.writes[0].value, 2);
    EXPECT_EQ(shower.writes[1].value, 13);
    EXPECT_EQ(shower.writes[0].t, shower.writes[1].t);
    for (std::size_t i = 2; i < shower.writes.size(); ++i)
        EXPECT_EQ(shower.writes[i].value - shower.writes[i - 1].value, 2) << i;
    EXPECT_EQ(shower.writes.back().value, 111);
    // The first coins arrive about 0.98 s after the start, the last about 1.78 s: each wait
    // that begins in a routine step resumes a frame later at the soonest.
    EXPECT_NEAR(shower.writes.front().t, 0.98, 0.05);
    EXPECT_NEAR(shower.writes.back().t, 1.78, 0.05);
    EXPECT_NEAR(shower.reloaded - shower.writes.back().t, 0.5, ResultWorld::kFrame + 1e-9);
    EXPECT_TRUE(shower.counterKeptUp);
    // 16 splashes of three and one of two, 0.05 s apart; the very first, with no wait at all,
    // comes with the next routine phase.
    ASSERT_EQ(shower.splashes.size(), 17u);
    EXPECT_EQ(shower.splashes.back().second, 2);
    EXPECT_NEAR(shower.splashes.front().first, ResultWorld::kFrame, 1e-6);
    for (std::size_t s = 1; s < shower.splashes.size(); ++s) EXPECT_NEAR(shower.splashes[s].first, s * 0.05, 1e-6);
    EXPECT_EQ(world.store.read("money"), 111);
    EXPECT_EQ(world.engine.faultCount(), 0u);
}

TEST(CoinShower, SmallAndEmptyRewardsStillFlyEveryCoinAndReload)
{
    struct Case {
        std::int32_t money;
        float multiplier;
        std::int32_t first;  // saved by the first arrival, with the remainder
    };
    for (const Case c : {Case{30, 1.0f, 30}, Case{10, 0.0f, 0}, Case{0, 25.0f, 0}, Case{3, 0.5f, 1}}) {
        ResultWorld world;
        const Shower shower = runShower(world, c.money, c.multiplier);
        ASSERT_EQ(shower.writes.size(), 51u) << c.money;
        EXPECT_EQ(shower.writes[1].value, c.first);
        EXPECT_EQ(shower.writes.back().value, c.first);
        EXPECT_GT(shower.reloaded, 0.0) << c.money;
    }
}

TEST(CoinShower, SevenCoinsByThreeComeInSplashesOfThreeThreeAndOneAfterTheDelay)
{
    ResultWorld world;
    const Shower shower = runShower(world, 7, 1.0f, [](TAKE_MONEY& pile) {
        pile.money_number = 7;
        pile.delay = 0.2f;
    });
    ASSERT_EQ(shower.splashes.size(), 3u);
    EXPECT_NEAR(shower.splashes[0].first, 0.2 + ResultWorld::kFrame, 1e-6);
    EXPECT_NEAR(shower.splashes[1].first, 0.25, 1e-6);
    EXPECT_NEAR(shower.splashes[2].first, 0.30, 1e-6);
    EXPECT_EQ(shower.splashes[0].second, 3);
    EXPECT_EQ(shower.splashes[1].second, 3);
    EXPECT_EQ(shower.splashes[2].second, 1);
    // Seven coins carry seven fiftieths of 7, which is nothing, and the remainder 7.
    EXPECT_EQ(shower.writes.back().value, 7);
    EXPECT_EQ(shower.writes.size(), 8u);
}

TEST(CoinShower, ACoinSpreadsAlongItsAngleWithAFallingStepThenFliesStraightToTheCounter)
{
    ResultWorld world;
    world.loadFile(resultTestAssets() / "scenes" / "shower.json");
    TAKE_MONEY& pile = world.component<TAKE_MONEY>("Menu/Pile");
    pile.money_number = 1;
    pile.stop_time_ms = 5;
    pile.start_speed = 100.0f;
    pile.fly_time_ms = 4.0f;
    world.step();
    EXPECT_EQ(pile.target.get(), &world.object("TextCanvas(Clone)/Counter"));
    EXPECT_EQ(TAKE_MONEY::me.get(), &world.object("Menu/Pile"));
    pile.spray = true;
    const Vec3 from{-6.0f, -10.0f, -25.0f};
    const Vec3 counter{10.0f, 40.0f, -25.0f};
    std::vector<Vec3> seen;
    for (int i = 0; i < 40; ++i) {
        world.step();
        if (SceneObject* coin = world.engine.find("Menu/Coin(Clone)")) {
            if (seen.empty()) {
                EXPECT_EQ(coin->localScale(), Vec3(100.0f));
            }
            EXPECT_NEAR(glm::length(coin->localEulerAngles()), 0.0f, 1e-3f);
            if (seen.empty() || seen.back() != coin->localPosition()) seen.push_back(coin->localPosition());
        }
    }
    // Five spread steps of 1, 0.8, 0.6, 0.4 and 0.2: 3 units out along one direction. (Two
    // steps may share a frame, so the points seen are looked up by distance.)
    const auto at = [&](float distance) {
        for (const Vec3& p : seen)
            if (std::abs(glm::length(p - from) - distance) < 1e-4f) return p;
        ADD_FAILURE() << "no point " << distance << " out";
        return from;
    };
    EXPECT_EQ(seen.front(), from);
    const Vec3 out = at(3.0f);
    EXPECT_NEAR(glm::dot(glm::normalize(at(2.4f) - from), glm::normalize(out - from)), 1.0f, 1e-5f);
    EXPECT_NEAR(out.z, -25.0f, 1e-5f);
    // The flight: a quarter and a half of the way, then the arrival three quarters of the way.
    const auto along = [&](float f) { return out + (counter - out) * f; };
    ASSERT_GE(seen.size(), 3u);
    EXPECT_NEAR(glm::length(seen[seen.size() - 2] - along(0.25f)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(seen.back() - along(0.5f)), 0.0f, 1e-3f);
    EXPECT_FALSE(world.exists("Menu/Coin(Clone)"));
    EXPECT_EQ(world.store.read("money"), 0);
}

TEST(CoinShower, ThePileShrinksButLivesTheLightGoesASecondLaterAndASecondSprayChangesNothing)
{
    ResultWorld world;
    world.loadFile(resultTestAssets() / "scenes" / "shower.json");
    world.step();
    FINISH_MENU& menu = world.component<FINISH_MENU>("Menu");
    menu.real_money = 37;
    menu.real_multiplier = 3.0f;
    TAKE_MONEY& pile = world.component<TAKE_MONEY>("Menu/Pile");
    pile.spray = true;
    world.runFor(0.3);
    EXPECT_NEAR(world.object("Menu/Pile").localScale().x, 0.0f, 1e-5f);
    pile.spray = false;
    world.step();
    pile.spray = true;
    world.runFor(0.6);
    EXPECT_TRUE(world.exists("Light"));
    world.runFor(0.4);
    EXPECT_FALSE(world.exists("Light"));
    EXPECT_TRUE(world.exists("Menu/Pile"));
    const std::uint64_t loads = world.engine.sceneLoads();
    world.runFor(1.5);
    EXPECT_EQ(world.engine.sceneLoads(), loads + 1);
    EXPECT_EQ(world.store.read("money"), 111);
}

// The target is taken before the pile is published: a pile with no finish menu to find its
// counter through is never published, so no continue button can set it going.
TEST(CoinShower, APileWithoutAFinishMenuIsNeverPublished)
{
    ResultWorld world;
    FINISH_MENU::me = ObjectRef();
    TAKE_MONEY::me = ObjectRef();
    world.load(R"({"objects": [{"name": "Pile", "components": [{"type": "TAKE_MONEY", "spray": false}]}]})");
    world.step();
    EXPECT_EQ(TAKE_MONEY::me.get(), nullptr);
    EXPECT_EQ(
        faultsIn(world.traced()), (std::vector<TracedFault>{{"missing reference", "TAKE_MONEY first-frame hook"}}));
}

TEST(CoinShower, CountsBelowOneNeitherHangNorLoseTheReload)
{
    struct Case {
        const char* what;
        std::function<void(TAKE_MONEY&)> configure;
        std::int32_t saved;
    };
    const std::vector<Case> cases = {
        {"no coins per splash", [](TAKE_MONEY& p) { p.money_per_one_splash = 0; }, 111},
        {"no spread steps", [](TAKE_MONEY& p) { p.stop_time_ms = 0; }, 111},
        {"no flight steps", [](TAKE_MONEY& p) { p.fly_time_ms = 0.0f; }, 111},
        {"a flight of 2.5 steps", [](TAKE_MONEY& p) { p.fly_time_ms = 2.5f; }, 111},
        {"no coins", [](TAKE_MONEY& p) { p.money_number = 0; }, 0},
    };
    for (const Case& c : cases) {
        ResultWorld world;
        const Shower shower = runShower(world, 37, 3.0f, c.configure);
        EXPECT_GT(shower.reloaded, 0.0) << c.what;
        EXPECT_EQ(world.store.read("money"), c.saved) << c.what;
    }
}

// Zero coins leave nothing to watch and go to the reload; a reward of zero still has its coins,
// and they fly home adding nothing, so the screen looks as every victory's does.
TEST(CoinShower, NoCoinsGoStraightToTheReloadWhereAZeroRewardsCoinsStillFly)
{
    ResultWorld noCoins;
    const Shower straight = runShower(noCoins, 37, 3.0f, [](TAKE_MONEY& p) { p.money_number = 0; });
    EXPECT_GT(straight.reloaded, 0.0);
    EXPECT_TRUE(straight.splashes.empty());
    EXPECT_TRUE(straight.writes.empty());

    ResultWorld zeroReward;
    const Shower flown = runShower(zeroReward, 0, 3.0f);
    EXPECT_GT(flown.reloaded, straight.reloaded);
    EXPECT_FALSE(flown.splashes.empty());
    ASSERT_FALSE(flown.writes.empty());
    for (const MoneyWrite& w : flown.writes) EXPECT_EQ(w.value, 0);
}

TEST(CoinShower, ABalanceNearTheTopStopsThereInsteadOfWrapping)
{
    ResultWorld world;
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    world.store.write("money", top - 5);
    runShower(world, 37, 3.0f);
    EXPECT_EQ(world.store.read("money"), top);

    // A reward too large for a whole number is held to the largest one: a single coin saves
    // its fiftieth and the remainder.
    ResultWorld huge;
    runShower(huge, top, 1e9f, [](TAKE_MONEY& p) { p.money_number = 1; });
    EXPECT_EQ(huge.store.read("money"), top / 50 + top % 50);
}

}  // namespace
}  // namespace escort::test
