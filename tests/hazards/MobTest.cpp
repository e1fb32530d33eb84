// The angry mob: set off once by the hero, it runs at its point until a guard's slot collider
// touches one of its members; each member reacts once.
#include <gtest/gtest.h>

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "hazards/KuchaZluk.h"
#include "hazards/Zluk.h"
#include "squad/Contacts.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

// Gives the JSON of one member, which mobScene puts among the children of Mob. References are full
// paths from the scene's root, so name and path must agree: for i = 1 the object is "M1" and its
// zluk points at "Mob/M1/Figure".
std::string member(int i)
{
    const std::string m = "Mob/M" + std::to_string(i);
    return R"({"name": "M)" + std::to_string(i) + R"(", "components": [
        {"type": "BoxCollider", "isTrigger": true},
        {"type": "Zluk", "zluk": {"ref": ")" +
        m + R"(/Figure"}, "ydar": {"ref": ")" + m + R"(/Hit"}, "kz": {"ref": "Mob"},
         "plach": {"ref": "Mob/Crying"}, "zlo": {"ref": "Mob/Angry"}, "smail": {"ref": "Mob/Signs"}}],
      "children": [{"name": "Figure", "components": [{"type": "Animator"}]}, {"name": "Hit", "active": false}]})";
}

std::string mobScene(int members)
{
    std::string list, refs;
    for (int i = 0; i < members; ++i) {
        // The comma comes first because Signs, Angry and Crying already stand in the children
        // array.
        list += "," + member(i);
        // refs fills an array of its own, so its first entry takes no comma; with no members zluk
        // becomes a valid empty list.
        refs += std::string(i ? "," : "") + R"({"ref": "Mob/M)" + std::to_string(i) + R"(/Figure"})";
    }
    return R"({"objects": [
      {"name": "MobEnd", "position": [0, 0, -10]},
      {"name": "Mob", "position": [0, 0, 10], "components": [
         {"type": "BoxCollider", "isTrigger": true, "size": [10, 2, 10]},
         {"type": "KuchaZluk", "zluk": [)" +
        refs + R"(], "EndPoint": {"ref": "MobEnd"}, "speed": 5,
          "smail": {"ref": "Mob/Signs"}, "zlo": {"ref": "Mob/Angry"}}],
       "children": [{"name": "Signs", "components": [{"type": "AnimationPlayer"}]},
                    {"name": "Angry", "active": false}, {"name": "Crying", "active": false})" +
        list + R"(]}]})";
}

class Mob : public ::testing::Test {
protected:
    // Each test calls this itself, as the number of members differs; mob is null until then. The
    // frame of zero length runs the scene once without moving the mob from z = 10.
    void load(int members = 3)
    {
        world.load(mobScene(members));
        world.frames(1, 0.0);
        mob = &world.component<KuchaZluk>("Mob");
    }
    SceneObject& other(const std::string& name, const std::string& tag) { return thing(world.engine, name, tag); }
    Animator& figure(int i) { return world.component<Animator>("Mob/M" + std::to_string(i) + "/Figure"); }
    AnimationPlayer& signs() { return world.component<AnimationPlayer>("Mob/Signs"); }
    // Hands back what meet reports: false once the member's trigger is off.
    bool touch(int i, const std::string& tag = "slot")
    {
        return meet(world.object("Mob/M" + std::to_string(i)), other("C1_0", tag));
    }
    TestWorld world;
    KuchaZluk* mob = nullptr;
};

TEST_F(Mob, SetOffByTheHeroItRunsAndSwingsOnce0Point3SecondsLater)
{
    load();
    ASSERT_TRUE(meet(world.object("Mob"), other("Hero", "Hero")));
    EXPECT_FALSE(world.component<BoxCollider>("Mob").isEnabled());
    EXPECT_TRUE(mob->beg);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(figure(i).triggers().last(), "egle") << i;
    world.frames(14, 0.02);  // 0.28 s
    EXPECT_EQ(figure(0).triggers().count("bita"), 0u);
    EXPECT_FALSE(world.object("Mob/Angry").activeSelf());
    // The fifteenth frame brings the time to 0.30 s, so the swing is due in this one and no
    // earlier.
    world.frames(1, 0.02);
    EXPECT_EQ(figure(0).triggers().count("bita"), 1u);
    EXPECT_EQ(figure(1).triggers().count("bita"), 0u);
    EXPECT_TRUE(world.object("Mob/Angry").activeSelf());
    EXPECT_EQ(signs().clip, "zlo");
    // Four more seconds cover the whole run of 20 units at speed 5, so a second swing or clip
    // along the way would show.
    world.frames(200, 0.02);
    EXPECT_EQ(signs().plays, 1u);
    EXPECT_EQ(figure(0).triggers().count("bita"), 1u);
    EXPECT_FALSE(meet(world.object("Mob"), other("Hero", "HeroMax")));  // it never starts again
}

TEST_F(Mob, ItRunsStraightAtItsPointAndStaysThereStillRunning)
{
    load();
    const Quat heading = world.object("Mob").rotation();
    meet(world.object("Mob"), other("Hero", "HeroMax"));
    world.frames(1, 0.1);
    // 0.1 s at speed 5 is 0.5 units, from 10 down to 9.5.
    EXPECT_NEAR(world.object("Mob").position().z, 9.5f, 1e-5f);
    EXPECT_EQ(world.object("Mob/M1").position().z, world.object("Mob").position().z);  // the members go with it
    // The whole way takes 4 s, so 6 s more are ample; the exact comparison needs the mob to land
    // on the point itself.
    world.frames(60, 0.1);
    EXPECT_EQ(world.object("Mob").position(), Vec3(0, 0, -10));
    // beg stays true after arrival, so it does not tell whether the mob is still on its way.
    EXPECT_TRUE(mob->beg);
    EXPECT_EQ(world.object("Mob").rotation(), heading);
}

TEST_F(Mob, OnlyTheHerosTagsSetItOff)
{
    load();
    for (const char* tag : {"slot", "hero", "Untagged", "ymn"}) meet(world.object("Mob"), other("X", tag));
    EXPECT_TRUE(world.component<BoxCollider>("Mob").isEnabled());
    EXPECT_FALSE(mob->beg);
    world.frames(30, 0.1);
    EXPECT_EQ(world.object("Mob").position(), Vec3(0, 0, 10));
}

TEST_F(Mob, AMobWithoutMembersOnlySwitchesItsTriggerOff)
{
    // The zluk list is empty here, so the start must not reach for a first figure: no fault may be
    // counted below.
    load(0);
    meet(world.object("Mob"), other("Hero", "Hero"));
    EXPECT_FALSE(world.component<BoxCollider>("Mob").isEnabled());
    EXPECT_FALSE(mob->beg);
    world.frames(50, 0.1);
    EXPECT_EQ(world.object("Mob").position(), Vec3(0, 0, 10));
    EXPECT_FALSE(world.object("Mob/Angry").activeSelf());
    EXPECT_EQ(signs().plays, 0u);
    EXPECT_EQ(world.engine.faultCount(), 0u);
}

TEST_F(Mob, OneMemberTouchedStopsTheWholeMobAndCriesAfter0Point3Seconds)
{
    load();
    meet(world.object("Mob"), other("Hero", "HeroMax"));
    // 0.4 s is past the swing at 0.3 s, so signs has played "zlo" once before the touch.
    world.frames(20, 0.02);  // running, angry
    const Vec3 stoppedAt = world.object("Mob").position();
    ASSERT_TRUE(touch(1));
    EXPECT_FALSE(mob->beg);
    EXPECT_FALSE(figure(1).enabled);
    EXPECT_TRUE(figure(0).enabled);
    EXPECT_TRUE(figure(2).enabled);
    EXPECT_FALSE(world.component<BoxCollider>("Mob/M1").isEnabled());
    EXPECT_TRUE(world.object("Mob/M1/Hit").activeSelf());
    EXPECT_FALSE(world.object("Mob/M0/Hit").activeSelf());
    EXPECT_FALSE(world.object("Mob/Angry").activeSelf());
    EXPECT_TRUE(world.object("Mob/Crying").activeSelf());
    // The cry has a delay of its own, counted from the touch: "zlo" is still the clip at 0.28 s
    // and "plach" takes over at 0.30 s.
    world.frames(14, 0.02);
    EXPECT_EQ(signs().clip, "zlo");
    world.frames(1, 0.02);
    EXPECT_EQ(signs().clip, "plach");
    world.frames(20, 0.02);
    EXPECT_EQ(world.object("Mob").position(), stoppedAt);

    // The same member again: its trigger is off. Another member: the member steps again.
    EXPECT_FALSE(touch(1));
    // One play of "zlo" and one of "plach"; the refused touch adds none.
    EXPECT_EQ(signs().plays, 2u);
    ASSERT_TRUE(touch(2));
    EXPECT_FALSE(figure(2).enabled);
    world.frames(20, 0.02);
    EXPECT_EQ(signs().plays, 3u);
}

TEST_F(Mob, OtherTagsLeaveAMemberAlone)
{
    load();
    // The hero's tags start the mob but do nothing to a member, and "Slot" shows that case counts.
    for (const char* tag : {"HeroMax", "Hero", "Slot", "gib"}) touch(0, tag);
    EXPECT_TRUE(figure(0).enabled);
    EXPECT_TRUE(world.component<BoxCollider>("Mob/M0").isEnabled());
}

TEST_F(Mob, AMemberTouchedBeforeTheStartDoesNotKeepTheMobFromRunning)
{
    load();
    // beg is still false here, so there is no run to stop; the hero's contact afterwards sets it
    // all the same.
    touch(0);
    meet(world.object("Mob"), other("Hero", "Hero"));
    EXPECT_TRUE(mob->beg);
    world.frames(10, 0.1);
    EXPECT_LT(world.object("Mob").position().z, 10.0f);
    ASSERT_TRUE(touch(2));
    EXPECT_FALSE(mob->beg);
}

}  // namespace
}  // namespace escort::test
