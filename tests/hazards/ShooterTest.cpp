// Shooters and bullets: a salvo of five bursts of five, stopped for good when the group is
// overrun; bullets fly to their point and stop, invisible, at the first slot or "gib" they meet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/RigidBody.h"
#include "engine/view/Renderers.h"
#include "hazards/Patron.h"
#include "hazards/strelok.h"
#include "hazards/strelokZluk.h"
#include "squad/Contacts.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

// Builds a shooter with one flash per shot: 25 serve a whole salvo, fewer make it run out. Ask for
// at least one, since the comma after Sphere is written whether or not a flash follows.
std::string shooterScene(int shotEffects = 25)
{
    std::string flashes, refs;
    for (int i = 0; i < shotEffects; ++i) {
        flashes += std::string(i ? "," : "") + R"({"name": "Flash)" + std::to_string(i) + R"(", "active": false})";
        refs += std::string(i ? "," : "") + R"({"ref": "Shooter/Flash)" + std::to_string(i) + R"("})";
    }
    // Sphere is a child at z = -1, so bullets start at world z = 10 - 1 = 9. BulletEnd at -20 is
    // 29 units away, a flight of 2.9 s at speed 10; the times in the tests rest on these numbers.
    return R"({"objects": [
      {"name": "BulletEnd", "position": [0, 1, -20]},
      {"name": "Shooter", "position": [0, 0, 10], "components": [
         {"type": "BoxCollider", "isTrigger": true, "size": [8, 2, 20]},
         {"type": "strelok", "strStrelba": true, "patron": [{"ref": "Shooter/Sphere"}], "vistrel": [)" +
        refs + R"(]}],
       "children": [
         {"name": "Sphere", "active": false, "position": [0, 1, -1], "rotation": [0, 180, 0], "components": [
            {"type": "MeshRenderer", "mesh": "sphere"},
            {"type": "SphereCollider", "isTrigger": true, "radius": 0.2},
            {"type": "Patron", "EndPoint": {"ref": "BulletEnd"}, "speed": 10, "vzr": {"ref": "Shooter/Sphere/Hit"}}],
          "children": [{"name": "Hit", "active": false}]},
         )" +
        flashes + R"(]},
      {"name": "Group", "components": [
         {"type": "BoxCollider", "isTrigger": true},
         {"type": "strelokZluk", "zluk": [{"ref": "Bag1"}, {"ref": "Bag2"}], "automat": {"ref": "Gun"},
          "vzriv": {"ref": "Blast"}, "strelok": {"ref": "Shooter"}, "st": {"ref": "Shooter"}}]},
      {"name": "Bag1", "components": [{"type": "RigidBody", "isKinematic": true}]},
      {"name": "Bag2", "components": [{"type": "RigidBody", "isKinematic": true}]},
      {"name": "Gun"},
      {"name": "Blast", "active": false}
    ]})";
}

class Shooter : public ::testing::Test {
protected:
    void SetUp() override { load(); }
    void load(int shotEffects = 25)
    {
        world.load(shooterScene(shotEffects));
        world.frames(1, 0.0);
        // SetUp has already loaded the full scene when a test loads another, so the pointer must
        // be fetched anew each time.
        shooter = &world.component<strelok>("Shooter");
    }
    SceneObject& other(const std::string& name, const std::string& tag) { return thing(world.engine, name, tag); }
    bool setOff() { return meet(world.object("Shooter"), other("Hero", "HeroMax")); }
    // Bullets are copies of Sphere that stand at the scene's root, so the model, a child of
    // Shooter, is not among them. The tests rely on the order of firing: front is the first shot,
    // back the latest.
    std::vector<SceneObject*> bullets()
    {
        std::vector<SceneObject*> found;
        for (const auto& root : world.engine.roots())
            if (root->name() == "Sphere(Clone)") found.push_back(root.get());
        return found;
    }
    // Runs at 50 frames a second, noting the game time at which each shot effect came on.
    std::vector<double> runNotingShots(double seconds)
    {
        // -1 marks a shot not seen yet, and stays for one that never comes.
        std::vector<double> shotAt(25, -1.0);
        // Adding 0.5 rounds to the nearest frame; for 4.3 s a product a hair under 215 would
        // otherwise lose one.
        const int frames = static_cast<int>(seconds * 50 + 0.5);
        for (int f = 0; f < frames; ++f) {
            world.frames(1, 0.02);
            // The second bound matters when the scene has fewer than 25 effects. Effects are
            // looked at after the frame, so a noted time can be up to one frame late.
            for (std::size_t k = 0; k < 25 && k < shooter->vistrel.size(); ++k)
                if (shotAt[k] < 0 && shooter->vistrel[k]->activeSelf()) shotAt[k] = world.engine.clock().now() - start;
        }
        return shotAt;
    }
    TestWorld world;
    strelok* shooter = nullptr;
    double start = 0.0;
};

TEST_F(Shooter, AWholeSalvoIsTwentyFiveShotsInFiveBurstsTheLastAtEightPointEightSeconds)
{
    ASSERT_TRUE(setOff());
    EXPECT_FALSE(world.component<BoxCollider>("Shooter").isEnabled());  // set off once
    EXPECT_TRUE(shooter->vistrel[0]->activeSelf());  // the first shot at once
    const std::vector<double> shotAt = runNotingShots(12.0);
    std::vector<double> expected;
    // Bursts start 2 s apart and shots within a burst 0.2 s apart: shot 24 has b = 4 and s = 4, so
    // 8.0 + 0.8 = 8.8 s.
    for (int b = 0; b < 5; ++b)
        for (int s = 0; s < 5; ++s) expected.push_back(2.0 * b + 0.2 * s);
    ASSERT_EQ(shotAt.size(), expected.size());
    // Shot 0 came before the first frame and is checked above. The tolerance is one frame of 0.02
    // s and a little for rounding.
    for (std::size_t k = 1; k < 25; ++k) EXPECT_NEAR(shotAt[k], expected[k], 0.021) << "shot " << k;
    EXPECT_NEAR(shotAt[24], 8.8, 0.021);
    EXPECT_EQ(bullets().size(), 25u);
    // v counts shots and y bursts, so a full salvo ends at 25 and 5.
    EXPECT_EQ(shooter->v, 25);
    EXPECT_EQ(shooter->y, 5);
    EXPECT_EQ(shooter->pat.get(), bullets().back());
    EXPECT_EQ(world.engine.faultCount(), 0u);

    // The copies are switched on, placed where the model stands, and fly at its speed.
    SceneObject& first = *bullets().front();
    EXPECT_TRUE(first.activeSelf());
    EXPECT_FALSE(world.object("Shooter/Sphere").activeSelf());
    EXPECT_EQ(first.position(), Vec3(0, 1, -20));  // long since arrived, and resting there
}

TEST_F(Shooter, ABulletFliesStraightToItsPointAtItsSpeedPerPhysicsStep)
{
    setOff();
    SceneObject& b = *bullets().front();
    EXPECT_EQ(b.position(), Vec3(0, 1, 9));
    world.frames(1, 0.02);
    EXPECT_NEAR(b.position().z, 9.0f - 10 * 0.02f, 1e-5f);
    // Together 50 frames make 1 s and 10 units, from 9 to -1; the tolerance is wider because
    // rounding adds up over the steps.
    world.frames(49, 0.02);
    EXPECT_NEAR(b.position().z, -1.0f, 1e-4f);
}

TEST_F(Shooter, OverrunDuringTheThirdBurstStopsTheShotDueNext)
{
    setOff();
    runNotingShots(4.3);  // the third burst fired at 4.0 and 4.2
    // Two whole bursts and the shots at 4.0 and 4.2 s make 5 + 5 + 2 = 12; the next would come at
    // 4.4 s.
    EXPECT_EQ(shooter->v, 12);
    ASSERT_TRUE(meet(world.object("Group"), other("C1_0", "slot")));
    // Being overrun puts y at the count of a finished salvo, though only two bursts were complete.
    EXPECT_EQ(shooter->y, 5);
    EXPECT_FALSE(shooter->strStrelba);
    EXPECT_FALSE(world.component<RigidBody>("Bag1").isKinematic());
    EXPECT_FALSE(world.component<RigidBody>("Bag2").isKinematic());
    EXPECT_FALSE(world.object("Gun").activeSelf());
    EXPECT_TRUE(world.object("Blast").activeSelf());
    EXPECT_TRUE(shooter->enabled);  // only the hero switches the shooter off
    runNotingShots(8.0);
    EXPECT_EQ(shooter->v, 12);
    EXPECT_EQ(bullets().size(), 12u);
    EXPECT_TRUE(world.component<BoxCollider>("Group").isEnabled());  // stays on; a later contact changes nothing more
}

TEST_F(Shooter, TheHeroOverrunningTheGroupAlsoSwitchesTheShooterOff)
{
    setOff();
    runNotingShots(0.5);
    ASSERT_TRUE(meet(world.object("Group"), other("Hero", "HeroMax")));
    EXPECT_FALSE(shooter->enabled);
    EXPECT_EQ(shooter->y, 5);
    EXPECT_FALSE(world.object("Gun").activeSelf());
    runNotingShots(10.0);
    // The shots at 0, 0.2 and 0.4 s had gone; the rest of the salvo never comes.
    EXPECT_EQ(shooter->v, 3);
}

TEST_F(Shooter, AGroupOverrunBeforeItsShooterIsSetOffFiresNothing)
{
    // The overrun leaves its mark on the shooter beforehand, so the hero's contact still uses up
    // the trigger, but even the immediate first shot stays away.
    meet(world.object("Group"), other("C2_3", "slot"));
    ASSERT_TRUE(setOff());
    EXPECT_FALSE(world.component<BoxCollider>("Shooter").isEnabled());
    runNotingShots(11.0);
    EXPECT_EQ(shooter->v, 0);
    EXPECT_TRUE(bullets().empty());
    EXPECT_FALSE(shooter->vistrel[0]->activeSelf());
}

TEST_F(Shooter, OnlyTheHeroSetsItOffAndOnlySlotsOrTheHeroOverrunTheGroup)
{
    for (const char* tag : {"Hero", "slot", "heromax", "Untagged"}) meet(world.object("Shooter"), other("X", tag));
    EXPECT_TRUE(world.component<BoxCollider>("Shooter").isEnabled());
    for (const char* tag : {"Hero", "gib", "Slot"}) meet(world.object("Group"), other("X", tag));
    // An overrun would have put 5 here, and no burst has been fired either.
    EXPECT_EQ(shooter->y, 0);
    EXPECT_TRUE(world.object("Gun").activeSelf());
}

TEST_F(Shooter, TooFewShotEffectsStopTheSalvoAtTheFirstShotWithoutOne)
{
    load(3);
    setOff();
    runNotingShots(11.0);
    EXPECT_EQ(bullets().size(), 4u);  // the fourth copy is made before its missing effect stops the step
    // v rises only for a shot whose effect was there, so the fourth leaves a bullet but is not
    // counted.
    EXPECT_EQ(shooter->v, 3);
    EXPECT_GE(world.engine.faultCount(), 1u);
}

TEST_F(Shooter, ABulletRestingOnItsPointStillStopsAtASlotAndStaysATrigger)
{
    setOff();
    // The first bullet arrives after 2.9 s, so by now it has rested for about a second.
    runNotingShots(4.0);
    SceneObject& b = *bullets().front();
    ASSERT_EQ(b.position(), Vec3(0, 1, -20));
    EXPECT_TRUE(b.component<MeshRenderer>().enabled);  // still visible where it rests
    SceneObject& slot = other("C1_0", "slot");
    ASSERT_TRUE(meet(b, slot));
    Patron& p = b.component<Patron>();
    EXPECT_FALSE(b.component<MeshRenderer>().enabled);
    EXPECT_TRUE(p.vzr->activeSelf());
    EXPECT_EQ(p.vzr->parent(), &b);  // its own hit effect, not the model's
    EXPECT_FALSE(world.object("Shooter/Sphere/Hit").activeSelf());
    EXPECT_EQ(p.speed, 0.0f);
    // The trigger stays on after the hit, unlike the shooter's own, which is why a second slot
    // still meets it.
    EXPECT_TRUE(b.component<SphereCollider>().isEnabled());
    EXPECT_TRUE(b.component<SphereCollider>().isTrigger());
    // A second slot collider passing through meets it all the same.
    EXPECT_TRUE(meet(b, other("C2_0", "slot")));
}

TEST_F(Shooter, ABulletStopsAtOnceOnASlotOrAGibAndNothingElse)
{
    setOff();
    world.frames(1, 0.02);
    std::vector<SceneObject*> shots = bullets();
    ASSERT_EQ(shots.size(), 1u);
    // The scene holds its objects by pointer, so this reference stays good when the second shot,
    // due at 0.2 s, adds another copy during the frames below.
    SceneObject& b = *shots[0];
    for (const char* tag : {"HeroMax", "ymn", "Gib"}) meet(b, other("X", tag));
    EXPECT_GT(b.component<Patron>().speed, 0.0f);
    meet(b, other("Cover", "gib"));
    const Vec3 stoppedAt = b.position();
    // At speed 10 these 0.2 s would carry a flying bullet 2 units on.
    world.frames(10, 0.02);
    EXPECT_EQ(b.position(), stoppedAt);
    EXPECT_FALSE(b.component<MeshRenderer>().enabled);
    EXPECT_TRUE(b.component<Patron>().vzr->activeSelf());
}

}  // namespace
}  // namespace escort::test
