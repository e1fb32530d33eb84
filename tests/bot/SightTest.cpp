// What the bot makes of what is drawn: recruits and guards told apart by whether they have been
// seen running, walls sized by their meshes, a spinning bar as the disc it sweeps and gone once
// it stops, shots in flight, and where a shot was seen to burst after it is no longer drawn.
#include <gtest/gtest.h>

#include "bot/Sight.h"
#include "engine/view/Renderers.h"
#include "levels/LevelType.h"
#include "support/TestWorld.h"

namespace escort::bot {
namespace {

using test::TestWorld;

class SightTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.load(R"json({"objects": [
          {"name": "Hero", "children": [{"name": "Body", "tag": "HeroMax"}]},
          {"name": "ohranik", "position": [2, 0, 10], "components": [{"type": "SkinnedMeshRenderer", "figure": "guard"}]},
          {"name": "proig", "position": [-3, 0.75, 20], "scale": [4, 1.5, 0.8],
           "components": [{"type": "MeshRenderer", "mesh": "box"}]},
          {"name": "proig", "position": [0, 0, 30],
           "children": [{"name": "Bar", "position": [0, 0.9, 0], "scale": [6, 0.4, 0.4],
                         "components": [{"type": "MeshRenderer", "mesh": "box"}]}]},
          {"name": "Sphere(Clone)", "position": [1.75, 1.2, 40], "scale": 0.3,
           "components": [{"type": "MeshRenderer", "mesh": "sphere"}],
           "children": [{"name": "Hit", "active": false, "components": [{"type": "Effect", "kind": "hit"}]}]},
          {"name": "Gun", "position": [1.75, 1.2, 41], "components": [{"type": "MeshRenderer", "mesh": "box"}]}
        ]})json");
    }

    // Moves the hero on by `dz` over 0.1 s and looks.
    RunnerView stepAndLook(float dz = 0.8f)
    {
        SceneObject& hero = world.object("Hero");
        hero.setPosition(hero.position() + Vec3(0, 0, dz));
        now += 0.1;
        return sight.lookAtRunner(world.engine, now);
    }

    SceneObject& root(std::size_t i) { return *world.engine.roots()[i]; }  // in the order above

    const Danger* dangerAt(const RunnerView& v, Vec2 near, float within = 0.5f)
    {
        for (const Danger& d : v.dangers)
            if (glm::length(d.at.centre - near) < within) return &d;
        return nullptr;
    }

    TestWorld world;
    Sight sight;
    double now = 0.0;
};

TEST_F(SightTest, TellsWhichLevelIsOnScreen)
{
    const auto onScreen = [](const Engine& engine) {
        const LevelType* type = levelTypeOnScreen(engine);
        return type != nullptr ? type->scene : std::string("none");
    };
    EXPECT_EQ(onScreen(world.engine), "runner");
    TestWorld dome;
    dome.load(R"({"objects": [{"name": "Field", "components": [{"type": "MeshRenderer", "mesh": "sphere"}]}]})");
    EXPECT_EQ(onScreen(dome.engine), "dome");
    TestWorld empty;
    empty.load(R"({"objects": [{"name": "Light"}]})");
    EXPECT_EQ(onScreen(empty.engine), "none");
}

TEST_F(SightTest, ARecruitSeenRunningIsAGuardFromThenOnAndNeverARecruitAgain)
{
    sight.lookAtRunner(world.engine, now);
    RunnerView v = stepAndLook();
    ASSERT_EQ(v.recruits.size(), 1u);
    EXPECT_EQ(v.recruits[0], Vec2(2, 10));
    EXPECT_TRUE(v.guards.empty());

    SceneObject& guard = world.object("ohranik");
    guard.setPosition({0.5f, 0.0f, 3.0f});  // taken in: he runs to his place beside the hero
    v = stepAndLook();
    guard.setPosition(guard.position() + Vec3(0, 0, 0.8f));
    v = stepAndLook();
    EXPECT_TRUE(v.recruits.empty());
    ASSERT_EQ(v.guards.size(), 1u);
    EXPECT_NEAR(v.guards[0].x, 0.5f, 1e-4f);

    v = stepAndLook();  // lost: he stands where he was hit, ahead of the hero
    v = stepAndLook();
    EXPECT_TRUE(v.recruits.empty());
    EXPECT_TRUE(v.guards.empty());
}

TEST_F(SightTest, AWallIsTheBoxItsMeshDraws)
{
    sight.lookAtRunner(world.engine, now);
    const RunnerView v = stepAndLook();
    const Danger* wall = dangerAt(v, {-3, 20});
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->kind, DangerKind::Solid);
    EXPECT_NEAR(wall->at.half.x, 2.0f, 1e-4f);
    EXPECT_NEAR(wall->at.half.y, 0.4f, 1e-4f);
    EXPECT_EQ(wall->at.radius, 0.0f);
}

TEST_F(SightTest, ASpinningBarIsTheDiscItSweepsUntilItIsSeenStill)
{
    SceneObject& bar = root(3);
    sight.lookAtRunner(world.engine, now);
    RunnerView v = stepAndLook();
    const Danger* still = dangerAt(v, {0, 30});
    ASSERT_NE(still, nullptr);  // before it turns it is a bar lying across the road
    EXPECT_EQ(still->kind, DangerKind::Solid);
    EXPECT_NEAR(still->at.half.x, 3.0f, 1e-4f);

    for (int i = 0; i < 3; ++i) {
        bar.rotate({0.0f, 72.0f, 0.0f});
        v = stepAndLook();
    }
    const Danger* spinning = dangerAt(v, {0, 30});
    ASSERT_NE(spinning, nullptr);
    EXPECT_EQ(spinning->kind, DangerKind::Stoppable);
    EXPECT_NEAR(spinning->at.radius, 3.0f, 0.05f);

    v = stepAndLook();  // a guard's touch stopped it
    EXPECT_EQ(dangerAt(v, {0, 30}), nullptr);
}

TEST_F(SightTest, AShotInFlightMovesAndWhereOneBurstStaysDeadlyAfterItIsGone)
{
    SceneObject& shot = root(4);
    sight.lookAtRunner(world.engine, now);
    shot.setPosition(shot.position() - Vec3(0, 0, 1.2f));
    RunnerView v = stepAndLook();
    const Danger* flying = dangerAt(v, {1.75f, 38.8f});
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->kind, DangerKind::Shot);
    EXPECT_NEAR(flying->velocity.y, -12.0f, 1e-3f);
    EXPECT_NEAR(flying->at.radius, 0.15f, 1e-4f);
    ASSERT_EQ(v.lanes.size(), 1u);
    EXPECT_EQ(v.lanes[0].x, 1.75f);

    // It meets a guard: no longer drawn, its sparks go off where it stopped.
    shot.component<MeshRenderer>().enabled = false;
    shot.child(0).setActive(true);
    v = stepAndLook();
    shot.child(0).setActive(false);
    world.object("Gun").setActive(false);  // its group overrun: the gun is gone
    v = stepAndLook();
    const Danger* burst = dangerAt(v, {1.75f, 38.8f});
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->velocity, Vec2(0.0f));
    EXPECT_TRUE(v.lanes.empty());

    sight.forget();  // a new scene
    v = stepAndLook();
    EXPECT_EQ(dangerAt(v, {1.75f, 38.8f}), nullptr);
}

}  // namespace
}  // namespace escort::bot
