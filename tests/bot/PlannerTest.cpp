// Where the bot steers, from views of the road made by hand: it passes walls through their
// gaps, in the middle; takes recruits off to the side; keeps out of a firing lane; lets its
// guards take a spinning thing they reach first; sends the dome for the pickups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "bot/DomePlanner.h"
#include "bot/RunnerPlanner.h"

namespace escort::bot {
namespace {

// A hero running at 8 a second from z 0, with the guards of a squad of `squad` in their places.
RunnerView runner(int squad = 0)
{
    RunnerView v;
    v.started = true;
    v.heroSpeed = 8.0f;
    for (int i = 0; i < squad; ++i) {
        const int slot = i / 2;
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        v.guards.push_back({side * (0.5f + float(slot % 2)), 1.3f + 0.5f * float(slot)});
    }
    return v;
}

Danger wall(float from, float to, float z)
{
    Danger d;
    d.kind = DangerKind::Solid;
    d.at.centre = {(from + to) * 0.5f, z};
    d.at.half = {(to - from) * 0.5f, 0.4f};
    return d;
}

// Where the planned path is when the hero meets something at `z`.
float placeAt(const RunnerPlan& plan, float z, float speed = 8.0f)
{
    const int moment = std::clamp(int(std::lround(z / (speed * 0.05f))) - 1, 0, int(plan.path.size()) - 1);
    return plan.path[std::size_t(moment)];
}

TEST(RunnerPlanner, PassesAWallAcrossTheRoadThroughTheMiddleOfItsGap)
{
    struct Case {
        float gapFrom, gapTo;
    };
    for (const Case c : {Case{-3.0f, -1.0f}, Case{0.5f, 2.5f}, Case{2.0f, 4.4f}, Case{-1.2f, 1.2f}}) {
        RunnerView v = runner();
        v.dangers = {wall(-5.0f, c.gapFrom, 12.0f), wall(c.gapTo, 5.0f, 12.0f)};
        const RunnerPlan plan = planRunner(v, 0.0f, Steering{});
        EXPECT_FALSE(plan.heroHit) << c.gapFrom;
        const float middle = std::clamp((c.gapFrom + c.gapTo) * 0.5f, -4.0f, 4.0f);
        EXPECT_NEAR(placeAt(plan, 12.0f), middle, 0.3f) << c.gapFrom << " to " << c.gapTo;
    }
}

TEST(RunnerPlanner, GoesOutForRecruitsAndBackThroughAGapInTime)
{
    RunnerView v = runner(2);
    for (float z = 8.0f; z <= 12.0f; z += 2.0f) v.recruits.push_back({3.5f, z});
    v.dangers = {wall(-5.0f, -1.2f, 18.0f), wall(1.2f, 5.0f, 18.0f)};
    const RunnerPlan plan = planRunner(v, 0.0f, Steering{});
    EXPECT_EQ(plan.recruits, 3);
    EXPECT_FALSE(plan.heroHit);
    EXPECT_GT(*std::max_element(plan.path.begin(), plan.path.end()), 0.8f);  // out toward them
    EXPECT_NEAR(placeAt(plan, 18.0f), 0.0f, 0.3f);  // and back for the gap
}

TEST(RunnerPlanner, KeepsTheHeroOutOfAFiringLane)
{
    RunnerView v = runner(4);
    v.hero.x = 1.0f;
    v.lanes = {{1.2f, 18.0f}};
    const RunnerPlan plan = planRunner(v, 1.0f, Steering{});
    // Whatever the finger was doing still runs its course first; after that, out of the lane.
    for (std::size_t k = std::size_t(Steering{}.reaction / 0.05f) + 8; k < plan.path.size(); ++k)
        EXPECT_GT(std::abs(plan.path[k] - 1.2f), 0.55f) << k;
}

TEST(RunnerPlanner, LetsTheGuardsAheadStopASpinningBarWhenThereIsNoWayRound)
{
    // A bar sweeping the middle of the road, walls leaving no room beside it.
    Danger bar;
    bar.kind = DangerKind::Stoppable;
    bar.at.centre = {0.0f, 14.0f};
    bar.at.radius = 3.0f;
    const Danger left = wall(-5.0f, -2.6f, 14.0f), right = wall(2.6f, 5.0f, 14.0f);

    RunnerView guarded = runner(8);
    guarded.dangers = {bar, left, right};
    const RunnerPlan through = planRunner(guarded, 0.0f, Steering{});
    EXPECT_FALSE(through.heroHit);
    EXPECT_GT(through.guardsLost, 0.5f);

    RunnerView alone = runner(0);
    alone.dangers = {bar, left, right};
    EXPECT_TRUE(planRunner(alone, 0.0f, Steering{}).heroHit);
}

TEST(RunnerPlanner, AvoidsAChargingMobMemberItWouldOtherwiseMeet)
{
    RunnerView v = runner(0);
    Danger thug;
    thug.kind = DangerKind::Stoppable;
    thug.at.centre = {0.0f, 16.0f};
    thug.at.half = {0.4f, 0.4f};
    thug.velocity = {0.0f, -4.0f};
    v.dangers = {thug};
    const RunnerPlan plan = planRunner(v, 0.0f, Steering{});
    EXPECT_FALSE(plan.heroHit);
    EXPECT_GT(std::abs(placeAt(plan, 16.0f - 4.0f * 16.0f / 12.0f)), 1.0f);
}

TEST(DomePlanner, GoesForTheLineOfDomePickupsRatherThanTheCoins)
{
    DomeView v;
    v.started = true;
    v.heroSpeed = 10.0f;
    v.domeRadius = 2.0f;
    for (float z = 15.0f; z <= 19.0f; z += 2.0f) {
        v.pickups.push_back({{4.0f, z}, 0.4f, true});
        v.pickups.push_back({{-4.0f, z}, 0.55f, false});
    }
    const DomePlan plan = planDome(v, 0.0f, Steering{});
    EXPECT_EQ(plan.pickups, 3);
    EXPECT_EQ(plan.coins, 0);
    EXPECT_GT(plan.target, 0.0f);
}

// A search that keeps the road from the last plan finds, from wherever the hero stands, the very
// way a fresh search does: whether the costs ahead are the last plan's or new.
TEST(PathSearch, AKeptRoadGivesTheWayAFreshSearchGivesFromEveryStart)
{
    GridShape shape = gridFor(Steering{}, 40, 0.05f);
    const int places = placesOf(shape);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-4.0f, 4.0f);
    std::vector<float> costs(std::size_t(40 * places), 0.0f);
    const auto none = [](int, float) { return 0.0f; };
    PathSearch kept;
    for (int plan = 0; plan < 60; ++plan) {
        if (plan % 3 == 0) {  // new things ahead every third plan: a wall of cost somewhere
            std::fill(costs.begin(), costs.end(), 0.0f);
            const int k = 10 + plan % 25;
            for (int j = 0; j < places; ++j)
                if (std::abs(placeOf(shape, j) - across(random)) < 2.0f) costs[std::size_t(k * places + j)] = 100.0f;
        }
        const float from = across(random);
        const float committed = across(random);
        const GridPath fresh = cheapestPath(shape, from, committed, 4, none, costs);
        const GridPath again = kept.cheapestPath(shape, from, committed, 4, none, costs);
        ASSERT_EQ(again.x, fresh.x) << "plan " << plan;
        ASSERT_EQ(again.place, fresh.place) << "plan " << plan;
        ASSERT_EQ(again.cost, fresh.cost) << "plan " << plan;
    }
}

}  // namespace
}  // namespace escort::bot
