// The runner scene as the designers left it: the squad wired slot by slot, every cycle's layout
// complete, the first cycles bringing one new thing each, and cycle 7 using every hazard.
// Catches a broken scene before anyone plays it.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "engine/core/SceneTree.h"
#include "engine/physics/Collider.h"
#include "hazards/KuchaZluk.h"
#include "hazards/Patron.h"
#include "hazards/Rotation.h"
#include "hazards/Zluk.h"
#include "hazards/strelok.h"
#include "hazards/strelokZluk.h"
#include "run/gibel.h"
#include "squad/BotScript.h"
#include "squad/ohrannik.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

void loadRunner(TestWorld& world, int cycle)
{
    world.store.write("levelScore", cycle);
    world.store.write("levelNumScore", cycle);
    world.loadFile(gameAssets() / "scenes" / "runner.json");
    world.frames(1, 1.0 / 60);
}

void visit(SceneObject& object, const std::function<void(SceneObject&)>& f)
{
    visitTree(object, Walk::Everything, f);
}

struct Census {
    int recruits = 0, finishes = 0, walls = 0, bars = 0, wheels = 0, shooters = 0, mobs = 0;
};

Census count(SceneObject& layout)
{
    Census c;
    visit(layout, [&](SceneObject& o) {
        if (o.name() == "ohranik") ++c.recruits;
        if (o.tag() == "ymn") ++c.finishes;
        if (auto* r = o.findComponent<Rotation>()) ++(r->aboutY ? c.bars : c.wheels);
        if (o.name() == "proig" && !o.findComponent<Rotation>() && !o.findComponent<Zluk>()) ++c.walls;
        if (o.findComponent<strelok>()) ++c.shooters;
        if (o.findComponent<KuchaZluk>()) ++c.mobs;
    });
    return c;
}

TEST(RunnerLayouts, EachCycleSwitchesOnAWholeLayoutOfItsOwn)
{
    for (int cycle = 1; cycle <= 10; ++cycle) {
        TestWorld world;
        loadRunner(world, cycle);
        for (int other = 0; other <= 10; ++other)
            EXPECT_EQ(world.object("Layouts/Layout" + std::to_string(other)).activeSelf(), other == cycle) << cycle;
        const Census c = count(world.object("Layouts/Layout" + std::to_string(cycle)));
        EXPECT_EQ(c.finishes, 1) << cycle;
        EXPECT_GE(c.recruits, 8) << cycle;
        // The first cycle only teaches steering: nothing on its road can cost a guard.
        if (cycle == 1)
            EXPECT_EQ(c.walls + c.bars + c.wheels + c.shooters + c.mobs, 0);
        else
            EXPECT_GE(c.walls + c.bars + c.wheels + c.shooters + c.mobs, 1) << cycle;
        world.runFor(1.0);
        EXPECT_EQ(world.engine.faultCount(), 0u) << cycle;
    }
}

// The first minute of the game: each cycle brings one new thing to the road, and from cycle 3
// a wall shuts the middle of it somewhere, so a player who never steers loses.
TEST(RunnerLayouts, EachOfTheFirstCyclesBringsOneNewThing)
{
    struct Found {
        int walls = 0, wallsInTheMiddle = 0, bars = 0, wheels = 0, shooters = 0, mobs = 0;
    };
    std::vector<Found> seen;
    for (int cycle = 1; cycle <= 7; ++cycle) {
        TestWorld world;
        loadRunner(world, cycle);
        Found s;
        visit(world.object("Layouts/Layout" + std::to_string(cycle)), [&](SceneObject& o) {
            if (o.name() == "proig" && !o.findComponent<Rotation>() && !o.findComponent<Zluk>()) {
                ++s.walls;
                // The hero, 0.8 wide, running straight down the middle meets this wall.
                const float half = o.localScale().x * 0.5f;
                if (std::abs(o.position().x) < half + 0.4f) {
                    ++s.wallsInTheMiddle;
                } else if (cycle == 2) {
                    // A wall beside the lanes stands clear of a squad keeping to the middle
                    // (2.1 to either side).
                    EXPECT_GE(std::abs(o.position().x) - half, 2.2f) << "a wall of cycle 2 at x " << o.position().x;
                }
            }
            if (auto* r = o.findComponent<Rotation>()) ++(r->aboutY ? s.bars : s.wheels);
            if (o.findComponent<strelok>()) ++s.shooters;
            if (o.findComponent<KuchaZluk>()) ++s.mobs;
        });
        seen.push_back(s);
    }
    const auto firstWith = [&](int Found::*count) {
        for (std::size_t i = 0; i < seen.size(); ++i)
            if (seen[i].*count > 0) return int(i) + 1;
        return 0;
    };
    EXPECT_EQ(firstWith(&Found::walls), 2);
    EXPECT_EQ(firstWith(&Found::wallsInTheMiddle), 3);
    EXPECT_EQ(firstWith(&Found::bars), 4);
    EXPECT_EQ(firstWith(&Found::wheels), 5);
    EXPECT_EQ(firstWith(&Found::shooters), 6);
    EXPECT_EQ(firstWith(&Found::mobs), 7);
    for (int cycle = 3; cycle <= 7; ++cycle)
        EXPECT_GE(seen[std::size_t(cycle - 1)].wallsInTheMiddle, 1)
            << "cycle " << cycle << " lets a still finger through";
}

// The reliability tests play cycle 7 to cover every hazard's references.
TEST(RunnerLayouts, CycleSevenUsesEveryHazard)
{
    TestWorld world;
    loadRunner(world, 7);
    const Census c = count(world.object("Layouts/Layout7"));
    EXPECT_GE(c.walls, 1);
    EXPECT_GE(c.bars, 1);
    EXPECT_GE(c.wheels, 1);
    EXPECT_GE(c.shooters, 1);
    EXPECT_GE(c.mobs, 1);
}

TEST(RunnerLayouts, EveryShooterHasItsBulletModelAndAShotEffectPerShot)
{
    for (int cycle = 1; cycle <= 10; ++cycle) {
        TestWorld world;
        loadRunner(world, cycle);
        visit(world.object("Layouts/Layout" + std::to_string(cycle)), [&](SceneObject& o) {
            if (auto* s = o.findComponent<strelok>()) {
                ASSERT_GE(s->patron.size(), 1u);
                EXPECT_EQ(s->patron[0]->name(), "Sphere");
                EXPECT_FALSE(s->patron[0]->activeSelf());
                EXPECT_EQ(s->vistrel.size(), 25u);
                std::set<SceneObject*> distinct;
                for (const auto& v : s->vistrel) distinct.insert(v.get());
                EXPECT_EQ(distinct.size(), 25u);
                const Patron& bullet = s->patron[0]->component<Patron>();
                EXPECT_GT(bullet.speed, 0.0f);
                EXPECT_EQ(bullet.vzr->parent(), s->patron[0].get());  // each shot shows its own hit
            }
            if (auto* g = o.findComponent<strelokZluk>()) {
                EXPECT_EQ(g->st.get(), g->strelok->findComponent<strelok>());
                for (const auto& body : g->zluk) EXPECT_TRUE(body->isKinematic());
            }
        });
    }
}

TEST(RunnerLayouts, TheSquadIsWiredSlotBySlotAndRunsAheadOfTheHero)
{
    TestWorld world;
    loadRunner(world, 1);
    BotScript& squad = world.component<BotScript>("Hero/Squad");
    EXPECT_EQ(world.component<gibel>("Hero/Body").bs.get(), &squad);
    EXPECT_EQ(world.object("Hero/Body").tag(), "HeroMax");
    EXPECT_EQ(squad.posBot, 0);
    EXPECT_EQ(squad.countElement->text, "0");
    std::set<SceneObject*> places;
    for (const bool first : {true, false}) {
        const auto& colliders = first ? squad.ohrana_Collider1 : squad.ohrana_Collider2;
        ASSERT_EQ(colliders.size(), 12u);
        ASSERT_EQ((first ? squad.slot_1 : squad.slot_2).size(), 12u);
        ASSERT_EQ((first ? squad.ohrana_1 : squad.ohrana_2).size(), 12u);
        float previousZ = 0.0f;
        for (int i = 0; i < 12; ++i) {
            SceneObject& slot = *colliders[static_cast<std::size_t>(i)];
            EXPECT_EQ(slot.tag(), "slot");
            EXPECT_FALSE(slot.component<BoxCollider>().isEnabled());
            EXPECT_TRUE(slot.component<BoxCollider>().isTrigger());
            const ohrannik& probe = slot.component<ohrannik>();
            EXPECT_EQ(probe.bs.get(), &squad);
            EXPECT_EQ(probe.slot, i);
            EXPECT_EQ(probe.firstColumn, first);
            SceneObject& place = *squad.place(first, i);
            places.insert(&place);
            EXPECT_EQ(place.position(), slot.position()) << first << " " << i;
            // The front of a column is its last slot: at the finish it gets in first, so each
            // spending gives up the slot that just arrived and every guard counts.
            EXPECT_GT(slot.position().z, previousZ) << first << " " << i;
            previousZ = slot.position().z;
            EXPECT_EQ(place.parent()->parent()->parent(), &world.object("Hero"));  // travels with him
        }
    }
    EXPECT_EQ(places.size(), 24u);
}

}  // namespace
}  // namespace escort::test
