// Spinning hazards: 720 degrees a second about one own axis until the first slot collider
// touches them; then still for good.
#include <gtest/gtest.h>

#include "hazards/Rotation.h"
#include "squad/Contacts.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

// The dot product of two unit quaternions is the cosine of half the angle between them: for 90
// degrees it is 0.707, acos gives 45 and doubling gives 90. abs is needed because q and -q are the
// same rotation, and min keeps a value rounded above 1 from turning acos into NaN. The result lies
// between 0 and 180.
float degreesBetween(Quat a, Quat b)
{
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

class Spinner : public ::testing::Test {
protected:
    Spinner()
    {
        // maxFrameTime is 1 s so that the single long frames below, up to 0.5 s, count in full.
        world.load(R"({"settings": {"maxFrameTime": 1.0}, "objects": [
          {"name": "Blade", "rotation": [0, 45, 0], "components": [
             {"type": "BoxCollider", "isTrigger": true}, {"type": "Rotation"}]}]})");
        world.frames(1, 0.0);
        spin = &world.component<Rotation>("Blade");
        blade = &world.object("Blade");
    }
    bool touch(const std::string& tag) { return meet(*blade, thing(world.engine, "C1_0", tag)); }
    TestWorld world;
    Rotation* spin = nullptr;
    SceneObject* blade = nullptr;
    // Must match the blade's rotation in the scene text, as the tests measure turns from here.
    const Quat start = rotationFromEuler({0, 45, 0});
};

TEST_F(Spinner, TurnsAboutItsOwnXOrYAxisAt720DegreesASecond)
{
    struct Case {
        bool aboutY;
        double frameTime;
        Vec3 ownAxis;
        float degrees;
    };
    for (const Case c : {Case{false, 0.125, {1, 0, 0}, 90}, Case{true, 0.125, {0, 1, 0}, 90},
             Case{false, 0.05, {1, 0, 0}, 36}, Case{false, 0.25, {1, 0, 0}, 180}}) {
        // Each case begins from the same pose, or the turns would add up.
        blade->setRotation(start);
        spin->aboutY = c.aboutY;
        world.frames(1, c.frameTime);
        // Multiplying on the right turns about the blade's own axis, on the left it would be the
        // world's. The angles are 720 times the frame time: 0.125 s gives 90.
        const Quat expected = start * glm::angleAxis(glm::radians(c.degrees), c.ownAxis);
        EXPECT_LT(degreesBetween(blade->rotation(), expected), 0.05f) << c.aboutY << " " << c.frameTime;
    }
}

TEST_F(Spinner, HalfASecondIsOneFullTurn)
{
    // A quarter second gives half a turn and shows that the blade moves at all; a full turn alone
    // would look the same as none.
    world.frames(1, 0.25);
    EXPECT_NEAR(degreesBetween(blade->rotation(), start), 180.0f, 0.05f);
    blade->setRotation(start);
    world.frames(1, 0.5);
    EXPECT_LT(degreesBetween(blade->rotation(), start), 0.05f);
}

TEST_F(Spinner, ASlotStopsItForGoodAndOtherTagsLeaveItSpinning)
{
    for (const char* tag : {"HeroMax", "Hero", "ymn", "Slot"}) touch(tag);
    EXPECT_FALSE(spin->stopped);
    EXPECT_TRUE(world.component<BoxCollider>("Blade").isEnabled());
    world.frames(1, 0.125);
    EXPECT_NEAR(degreesBetween(blade->rotation(), start), 90.0f, 0.05f);

    ASSERT_TRUE(touch("slot"));
    EXPECT_TRUE(spin->stopped);
    EXPECT_FALSE(world.component<BoxCollider>("Blade").isEnabled());
    const Quat stoppedAt = blade->rotation();
    world.frames(10, 0.1);
    EXPECT_EQ(blade->rotation(), stoppedAt);
    EXPECT_FALSE(touch("slot"));
}

TEST_F(Spinner, WithProRotItNeverTurnsButASlotStillStopsIt)
{
    // The flag holds back the turning only: the contact with a slot still sets stopped and
    // switches the trigger off.
    spin->neverSpins = true;
    for (const bool aboutY : {false, true}) {
        spin->aboutY = aboutY;
        world.frames(5, 0.1);
        EXPECT_EQ(blade->rotation(), start);
    }
    ASSERT_TRUE(touch("slot"));
    EXPECT_TRUE(spin->stopped);
    EXPECT_FALSE(world.component<BoxCollider>("Blade").isEnabled());
}

TEST_F(Spinner, AtTimeScaleZeroItStandsStill)
{
    world.engine.clock().setScale(0.0f);
    world.frames(10, 0.1);
    EXPECT_EQ(blade->rotation(), start);
}

}  // namespace
}  // namespace escort::test
