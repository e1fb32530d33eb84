// The squad roster: recruiting into the shorter column, losing and spending guards with the
// ranks closing behind, the per-collider bullet count and the squad counter.
#include <gtest/gtest.h>

#include <vector>

#include "squad/SquadScene.h"

namespace escort::test {
namespace {

constexpr bool kFirst = true;
constexpr bool kSecond = false;

class Roster : public ::testing::Test {
protected:
    SquadWorld squad;
    BotScript& bs() { return *squad.squad; }
    // Six guards, three a column: column 1 holds recruits 0, 2, 4 and column 2 recruits 1, 3, 5.
    std::vector<SceneObject*> threeEach()
    {
        std::vector<SceneObject*> taken;
        for (int i = 0; i < 6; ++i) taken.push_back(&squad.recruit());
        return taken;
    }
    SceneObject& hazard(const std::string& name, const std::string& tag = "Untagged")
    {
        return thing(squad.world.engine, name, tag);
    }
};

TEST_F(Roster, RecruitsAlternateColumnsAndTheLabelCountsThem)
{
    SceneObject& a = squad.recruit();
    EXPECT_EQ(squad.label(), "1");
    SceneObject& b = squad.recruit();
    EXPECT_EQ(squad.label(), "2");
    SceneObject& c = squad.recruit();
    EXPECT_EQ(squad.label(), "3");

    EXPECT_EQ(squad.guard(kFirst, 0), &a);
    EXPECT_EQ(squad.guard(kSecond, 0), &b);
    EXPECT_EQ(squad.guard(kFirst, 1), &c);
    EXPECT_EQ(bs().posBot_1, 2);
    EXPECT_EQ(bs().posBot_2, 1);
    EXPECT_EQ(bs().posBot, 3);
    EXPECT_TRUE(bs().slot_1[0] && bs().slot_1[1] && bs().slot_2[0]);
    EXPECT_FALSE(bs().slot_1[2] || bs().slot_2[1]);
    EXPECT_TRUE(squad.slotOn(kFirst, 1));
    EXPECT_FALSE(squad.slotOn(kFirst, 2));
    // A recruit is taken once: its own box goes off.
    EXPECT_FALSE(c.component<BoxCollider>().isEnabled());
    EXPECT_FALSE(meet(squad.world.object("Squad"), c));
}

TEST_F(Roster, OnlyObjectsNamedExactlyOhranikAreTaken)
{
    for (const char* name : {"Ohranik", "ohranik(Clone)", "ohranik ", "guard"}) {
        SceneObject& other = hazard(name);
        meet(squad.world.object("Squad"), other);
        EXPECT_TRUE(other.component<BoxCollider>().isEnabled()) << name;
    }
    EXPECT_EQ(bs().posBot, 0);
    EXPECT_EQ(squad.label(), "-");  // written only when the roster changes
}

TEST_F(Roster, LosingSlotZeroOfAColumnOfThreeClosesTheRanksAndGivesUpTheLastSlot)
{
    const auto g = threeEach();
    SceneObject& wall = hazard("proig");
    ASSERT_TRUE(squad.hit(kFirst, 0, wall));

    EXPECT_FALSE(g[0]->component<Animator>().enabled);  // frozen, left behind
    EXPECT_EQ(squad.guard(kFirst, 0), g[2]);
    EXPECT_EQ(squad.guard(kFirst, 1), g[4]);
    EXPECT_EQ(squad.guard(kFirst, 2), nullptr);
    EXPECT_TRUE(bs().slot_1[0] && bs().slot_1[1]);
    EXPECT_FALSE(bs().slot_1[2]);
    EXPECT_TRUE(squad.slotOn(kFirst, 0));
    EXPECT_FALSE(squad.slotOn(kFirst, 2));
    EXPECT_EQ(squad.label(), "5");
    EXPECT_EQ(bs().posBot_1, 2);
    EXPECT_EQ(bs().posBot_2, 3);
    EXPECT_EQ(bs().scoreFinal, 0);

    SceneObject& next = squad.recruit();  // 2 < 3: column 1 is filled first
    EXPECT_EQ(squad.guard(kFirst, 2), &next);
    EXPECT_TRUE(squad.slotOn(kFirst, 2));
    EXPECT_EQ(squad.label(), "6");
}

TEST_F(Roster, LosingTheLastGuardOfAColumnMovesNobody)
{
    const auto g = threeEach();
    SceneObject& wall = hazard("proig");
    ASSERT_TRUE(squad.hit(kSecond, 2, wall));
    EXPECT_FALSE(g[5]->component<Animator>().enabled);
    EXPECT_EQ(squad.guard(kSecond, 0), g[1]);
    EXPECT_EQ(squad.guard(kSecond, 1), g[3]);
    EXPECT_EQ(squad.guard(kSecond, 2), nullptr);
    EXPECT_FALSE(squad.slotOn(kSecond, 2));
    EXPECT_EQ(bs().posBot_2, 2);
    EXPECT_EQ(squad.guard(kFirst, 2), g[4]);  // the other column is untouched

    // Down to an empty column, and a loss there that names no guard changes nothing.
    squad.hit(kSecond, 1, wall);
    squad.hit(kSecond, 0, wall);
    EXPECT_EQ(bs().posBot_2, 0);
    EXPECT_EQ(squad.label(), "3");
    bs().loseGuard(0, kSecond);
    bs().loseGuard(3, kFirst);
    bs().loseGuard(-1, kFirst);
    EXPECT_EQ(bs().posBot, 3);
    EXPECT_EQ(squad.world.engine.faultCount(), 0u);
}

TEST_F(Roster, TheFourthBulletCostsTheGuardOfThatSlotAndNoOtherBulletDoes)
{
    threeEach();
    std::vector<int> squadAfter;
    for (int shot = 1; shot <= 6; ++shot) {
        SceneObject& bullet = hazard("Sphere(Clone)");
        squad.hit(kFirst, 0, bullet);
        squadAfter.push_back(bs().posBot);
    }
    EXPECT_EQ(squadAfter, (std::vector<int>{6, 6, 6, 5, 5, 5}));
    EXPECT_EQ(squad.slotCollider(kFirst, 0).component<ohrannik>().bulletHits, 6);
    // The count belongs to the collider: the guard that moved up into slot 0 is not at risk.
    EXPECT_EQ(squad.slotCollider(kFirst, 1).component<ohrannik>().bulletHits, 0);
    // A bullet model that is not a copy is no bullet.
    SceneObject& model = hazard("Sphere");
    for (int i = 0; i < 4; ++i) squad.hit(kFirst, 1, model);
    EXPECT_EQ(bs().posBot, 5);
}

TEST_F(Roster, OneContactBothDeadlyAndTheFinishLosesAGuardThenSpendsTheOneThatMovedUp)
{
    const auto g = threeEach();
    SceneObject& both = hazard("proig", "ymn");
    ASSERT_TRUE(squad.hit(kFirst, 0, both));
    EXPECT_FALSE(g[0]->component<Animator>().enabled);
    EXPECT_EQ(g[2]->component<Animator>().triggers().last(), "dance");
    EXPECT_TRUE(g[2]->component<Animator>().enabled);
    EXPECT_EQ(squad.guard(kFirst, 0), g[4]);
    EXPECT_EQ(bs().posBot_1, 1);
    EXPECT_EQ(bs().scoreFinal, 1);
    EXPECT_EQ(squad.label(), "4");

    // The last of its column: the loss leaves nobody in the slot to spend.
    ASSERT_TRUE(squad.hit(kFirst, 0, both));
    EXPECT_EQ(bs().posBot_1, 0);
    EXPECT_EQ(bs().scoreFinal, 1);
    EXPECT_EQ(bs().posBot_2, 3);
}

TEST_F(Roster, ATwentyFifthRecruitChangesNothing)
{
    squad.recruits(24);
    EXPECT_EQ(squad.label(), "24");
    EXPECT_TRUE(squad.slotOn(kFirst, 11) && squad.slotOn(kSecond, 11));
    SceneObject& extra = squad.recruit();
    EXPECT_FALSE(extra.component<BoxCollider>().isEnabled());
    EXPECT_EQ(bs().posBot_1, 12);
    EXPECT_EQ(bs().posBot_2, 12);
    EXPECT_EQ(bs().posBot, 24);
    EXPECT_EQ(squad.label(), "24");
    EXPECT_EQ(squad.world.engine.faultCount(), 0u);
}

// Slot colliders of a column of six reaching the finish one after another. Each spending gives
// up the last slot, so the order decides how many are spent.
TEST_F(Roster, AColumnOfSixReachingTheFinishFromTheBackIsSpentWholeFromTheFrontOnlyHalf)
{
    struct Case {
        const char* order;
        std::vector<int> slots;
        int spent;
        std::vector<int> spentRecruits;  // which of the column's six, by their slot at the start
    };
    for (const Case& c : {Case{"slot 5 down", {5, 4, 3, 2, 1, 0}, 6, {5, 4, 3, 2, 1, 0}},
             Case{"slot 0 up", {0, 1, 2, 3, 4, 5}, 3, {0, 2, 4}}}) {
        SquadWorld fresh;
        std::vector<SceneObject*> column;
        for (int i = 0; i < 12; ++i) {
            SceneObject& r = fresh.recruit();
            if (i % 2 == 0) column.push_back(&r);
        }
        SceneObject& finish = thing(fresh.world.engine, "Finish", "ymn");
        for (const int slot : c.slots) fresh.hit(kFirst, slot, finish);
        EXPECT_EQ(fresh.squad->scoreFinal, c.spent) << c.order;
        EXPECT_EQ(fresh.squad->posBot_1, 6 - c.spent) << c.order;
        EXPECT_EQ(fresh.squad->posBot_2, 6) << c.order;
        for (const int s : c.spentRecruits)
            EXPECT_EQ(column[static_cast<std::size_t>(s)]->component<Animator>().triggers().count("dance"), 1u)
                << c.order << " slot " << s;
        EXPECT_EQ(fresh.label(), std::to_string(12 - c.spent)) << c.order;
    }
}

TEST_F(Roster, OtherContactsOfASlotColliderDoNothing)
{
    threeEach();
    for (const auto& [name, tag] : {std::pair{"Proig", "Untagged"}, std::pair{"proig(Clone)", "slot"},
             std::pair{"Finish", "Ymn"}, std::pair{"ohranik", "HeroMax"}}) {
        SceneObject& other = hazard(name, tag);
        squad.hit(kFirst, 0, other);
    }
    EXPECT_EQ(bs().posBot, 6);
    EXPECT_EQ(bs().scoreFinal, 0);
}

}  // namespace
}  // namespace escort::test
