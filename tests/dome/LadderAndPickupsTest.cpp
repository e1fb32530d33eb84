// The bonus ladder's panels, the dome pickups, and what wears the dome down between them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dome/BonusPanel.h"
#include "dome/BulletFlight.h"
#include "dome/Field.h"
#include "dome/FieldPatron.h"
#include "dome/FieldShrink.h"
#include "dome/Ladder.h"
#include "engine/physics/Collider.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

// The scene sets names against tags: "hero" is tagged Player, "Hero" differs only in case, and
// "runner" carries "hero" merely as a tag. Panel refers to the dome; Lost has no field reference
// at all.
class Ladder : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.load(R"({"objects": [
          {"name": "Dome", "components": [{"type": "Field"}]},
          {"name": "hero", "tag": "Player", "components": [{"type": "BoxCollider"}]},
          {"name": "Hero", "components": [{"type": "BoxCollider"}]},
          {"name": "runner", "tag": "hero", "components": [{"type": "BoxCollider"}]},
          {"name": "Panel", "components": [{"type": "BoxCollider", "isTrigger": true},
             {"type": "BonusPanel", "field": {"ref": "Dome"}}]},
          {"name": "Lost", "components": [{"type": "BonusPanel"}]}]})");
        dome = &world.component<Field>("Dome");
    }
    // Hands the contact straight to the panel, so no frame has to run and a Fault thrown by the
    // handler reaches the test.
    void enter(const std::string& who, const std::string& panel = "Panel")
    {
        world.component<BonusPanel>(panel).onTriggerContact(world.object(who).component<Collider>());
    }
    TestWorld world;
    Field* dome = nullptr;
};

TEST_F(Ladder, NineHeroContactsClimbFrom1To25AndATenthStaysAtTheTop)
{
    std::vector<std::int32_t> rungs;
    for (int i = 0; i < 10; ++i) {
        enter("hero");
        rungs.push_back(dome->multiplier);
    }
    // The dome starts at 1, so the first contact gives 2 and the ninth 25; the tenth finds no
    // higher rung and leaves 25.
    EXPECT_EQ(rungs, (std::vector<std::int32_t>{2, 3, 5, 7, 10, 12, 15, 20, 25, 25}));
    // The rung each stands on, as the ladder's sound climbs and the balance counts them.
    std::vector<std::int32_t> climbed;
    for (const std::int32_t m : rungs) climbed.push_back(rungOf(m));
    EXPECT_EQ(climbed, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 9}));
    // Zero is the answer both for the starting value 1 and for a value that is no rung, so it
    // cannot tell the two apart.
    EXPECT_EQ(rungOf(1), 0);
    EXPECT_EQ(rungOf(4), 0) << "off the ladder";
}

TEST_F(Ladder, AValueOffTheLadderStaysAndOnlyTheExactNameHeroClimbs)
{
    enter("Hero");
    enter("runner");
    EXPECT_EQ(dome->multiplier, 1);
    // 4 and 24 lie between rungs, 0 and -3 below the first, 100 above the last. A climb to the
    // next greater rung would turn 4 into 5 and 24 into 25; staying put shows that the value must
    // match a rung exactly.
    for (const std::int32_t off : {4, 0, -3, 24, 100}) {
        dome->multiplier = off;
        enter("hero");
        EXPECT_EQ(dome->multiplier, off);
    }
    // A panel without its dome stops at the reference, leaving nothing changed.
    dome->multiplier = 1;
    EXPECT_THROW(enter("hero", "Lost"), Fault);
    enter("runner", "Lost");  // not the hero: the dome is never looked at
    EXPECT_EQ(dome->multiplier, 1);
}

TEST_F(Ladder, PanelsAfterTheDomeShrankAwayLetTheHeroPassWithoutAFault)
{
    enter("hero");
    // Destruction waits for the end of the frame, so the reference turns empty only after the next
    // line. From then on the fixture's dome pointer must not be used, which is why the test asks
    // the panel instead.
    world.engine.destroy(world.object("Dome"));
    world.frames(1);  // gone at the end of the frame
    // A reference whose object has gone lets the contact pass quietly, whereas Lost, whose
    // reference was never set, throws.
    ASSERT_FALSE(world.component<BonusPanel>("Panel").field);
    EXPECT_NO_THROW(enter("hero"));
    EXPECT_NO_THROW(enter("hero"));
}

class Pickup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The raw string needs the ~ delimiter because "FieldPatron(Clone)" contains a parenthesis
        // followed by a quote, which would end a plain one.
        world.load(R"~({"objects": [
          {"name": "FieldPatron(Clone)", "components": [
             {"type": "MeshRenderer", "mesh": "sphere"}, {"type": "SphereCollider"}, {"type": "BoxCollider"},
             {"type": "FieldPatron", "pov": {"ref": "FieldPatron(Clone)/Sparkle"}}],
           "children": [{"name": "Sparkle", "active": false}]},
          {"name": "Field", "components": [{"type": "SphereCollider", "isTrigger": true}]},
          {"name": "Car", "tag": "carTop", "components": [{"type": "BoxCollider"}]},
          {"name": "Plane", "tag": "plane1", "components": [{"type": "BoxCollider"}]},
          {"name": "Walker", "tag": "Untagged", "components": [{"type": "BoxCollider"}]},
          {"name": "field", "tag": "Field", "components": [{"type": "BoxCollider"}]},
          {"name": "Boat", "tag": "boat", "components": [{"type": "BoxCollider"}]}]})~");
    }
    void touchBy(const std::string& who)
    {
        world.component<FieldPatron>("FieldPatron(Clone)").onTriggerContact(world.object(who).component<Collider>());
    }
    // Renderer, first collider and effect have to change together. The checks tie all three to one
    // another, so the single returned flag speaks for them all, and a false result means that none
    // has changed.
    bool taken()
    {
        const SceneObject& pickup = world.object("FieldPatron(Clone)");
        const bool shown = pickup.component<MeshRenderer>().enabled;
        const bool trigger = pickup.component<SphereCollider>().isTrigger();
        const bool effect = world.object("FieldPatron(Clone)/Sparkle").activeSelf();
        EXPECT_EQ(!shown, trigger);
        EXPECT_EQ(!shown, effect);
        EXPECT_FALSE(pickup.component<BoxCollider>().isTrigger());  // only the first collider changes
        return effect;
    }
    TestWorld world;
};

TEST_F(Pickup, TakenByTheDome)
{
    touchBy("Field");
    EXPECT_TRUE(taken());
    touchBy("Field");  // again: nothing more to change
    EXPECT_TRUE(taken());
}

TEST_F(Pickup, TakenByAVehicleTag)
{
    touchBy("Car");
    EXPECT_TRUE(taken());
    for (const char* tag :
        {"carBich", "carNorm", "carTop", "boat1", "boat2", "boat3", "plane1", "plane2", "helicopter"}) {
        // Each tag needs a pickup nobody has taken; otherwise taken() would still be true from the
        // tag before and prove nothing.
        SetUp();
        world.object("Plane").setTag(tag);
        touchBy("Plane");
        EXPECT_TRUE(taken()) << tag;
    }
}

TEST_F(Pickup, AnythingElseLeavesItStanding)
{
    // Walker has no vehicle tag, "field" has the dome's name only as its tag and in the wrong
    // case, and "boat" lacks the number of boat1 to boat3. A taken pickup stays taken, so one
    // check after all three is enough.
    for (const char* who : {"Walker", "field", "Boat"}) touchBy(who);
    EXPECT_FALSE(taken());
}

TEST(FieldShrink, LowersTheDomeAtItsRatePerSecondOfScaledTimeUntilTheRunIsOver)
{
    TestWorld world;
    world.load(R"({"objects": [
      {"name": "Field", "components": [{"type": "Field", "scale": 6}, {"type": "FieldShrink", "rate": 0.5,
        "field": {"ref": "Field"}}]}]})");
    Field& dome = world.component<Field>("Field");
    dome.enabled = false;  // the dome's own set-up and ticks play no part here
    // 50 ticks of 0.02 s make one second, which at rate 0.5 takes the scale from 6 to 5.5.
    world.frames(50, 0.02);
    EXPECT_NEAR(dome.scale, 6.0f - 0.5f, 1e-4f);
    EXPECT_EQ(world.object("Field").localScale(), Vec3(dome.scale));

    // Frames still run at time scale 0, but no scaled time passes, so the dome keeps its size.
    world.engine.clock().setScale(0.0f);
    world.frames(50, 0.02);
    EXPECT_NEAR(dome.scale, 5.5f, 1e-4f);

    // Time runs again before runOver is set, so that only the flag can be what holds the scale at
    // 5.5.
    world.engine.clock().setScale(1.0f);
    dome.runOver = true;
    world.frames(50, 0.02);
    EXPECT_NEAR(dome.scale, 5.5f, 1e-4f);
}

TEST(BulletFlight, FliesAlongItsOwnForwardAndIsGoneAfterItsLifetime)
{
    TestWorld world;
    world.load(R"({"objects": [{"name": "Bullet", "rotation": [0, 180, 0],
        "components": [{"type": "BulletFlight", "speed": 10, "lifetime": 1}]}]})");
    // Half a second at speed 10 covers 5 units, and the half turn about y points forward to -z.
    world.frames(25, 0.02);
    EXPECT_NEAR(world.object("Bullet").position().z, -5.0f, 1e-3f);
    EXPECT_NEAR(world.object("Bullet").position().x, 0.0f, 1e-4f);
    // 49 ticks make 0.98 s, just short of the lifetime; two more make 1.02 s. Neither check falls
    // on exactly 1 s, where rounding of the summed time could decide.
    world.frames(24, 0.02);
    EXPECT_NE(world.engine.find("Bullet"), nullptr);
    world.frames(2, 0.02);
    EXPECT_EQ(world.engine.find("Bullet"), nullptr);
}

}  // namespace
}  // namespace escort::test
