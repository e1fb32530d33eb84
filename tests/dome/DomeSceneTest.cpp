// The dome level as shipped: what its first frame lays out, and that the dome wears down fast
// enough to fail a run that takes no pickup well before the bonus ladder.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "dome/Bedun.h"
#include "dome/BonusPanel.h"
#include "dome/Field.h"
#include "dome/FieldShrink.h"
#include "dome/SpawnObjects.h"
#include "dome/Tower.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/Collider.h"
#include "engine/view/Renderers.h"
#include "run/MyHero.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

class DomeLevel : public ::testing::Test {
protected:
    void start(std::uint64_t seed)
    {
        world = std::make_unique<TestWorld>(gameAssets(), seed);
        world->loadFile(gameAssets() / "scenes" / "dome.json");
        world->frames(1, 1.0 / 60.0);
    }
    std::map<std::string, int> clonesByName() const
    {
        std::map<std::string, int> count;
        for (const auto& root : world->engine.roots())
            if (root->name().ends_with("(Clone)")) ++count[root->name()];
        return count;
    }
    float firstPanelZ() const
    {
        const SceneObject& ladder = world->object("Ladder");
        float z = 1e9f;
        for (std::size_t i = 0; i < ladder.childCount(); ++i) z = std::min(z, ladder.child(i).position().z);
        return z;
    }
    std::unique_ptr<TestWorld> world;
};

TEST_F(DomeLevel, TheFirstFrameLaysOutTheRoadAndHoldsStillForTheStartTap)
{
    start(7);
    const auto clones = clonesByName();
    const int buildings = clones.count("Tower(Clone)") ? clones.at("Tower(Clone)") : 0;
    const int people = clones.count("Stickman_heads_sphere(Clone)") ? clones.at("Stickman_heads_sphere(Clone)") : 0;
    EXPECT_EQ(buildings + people, 18);
    const int pickups = (clones.count("FieldPatron(Clone)") ? clones.at("FieldPatron(Clone)") : 0) +
        (clones.count("CoinPatron(Clone)") ? clones.at("CoinPatron(Clone)") : 0);
    EXPECT_LE(pickups, 63);
    EXPECT_EQ(world->engine.clock().scale(), 0.0f);
    EXPECT_EQ(world->engine.faultCount(), 0u);

    // The hero and the dome ride on the runner; every panel raises the same dome.
    const Field& dome = world->component<Field>("Runner/Field");
    EXPECT_EQ(dome.scale, 4.0f);
    EXPECT_EQ(world->object("Runner/Field").parent(), &world->object("Runner"));
    EXPECT_EQ(world->object("Runner/hero").parent(), &world->object("Runner"));
    const SceneObject& ladder = world->object("Ladder");
    ASSERT_GE(ladder.childCount(), 9u);
    for (std::size_t i = 0; i < ladder.childCount(); ++i)
        EXPECT_EQ(ladder.child(i).component<BonusPanel>().field.get(), &dome);
    // The ladder comes after the main stretch: past the last pickup row and building row.
    EXPECT_GT(firstPanelZ(), 109.0f + 5.0f);
}

TEST_F(DomeLevel, BeforeTheTapTheDomeNeitherMovesNorShrinks)
{
    start(3);
    world->runFor(5.0);
    EXPECT_EQ(world->component<Field>("Runner/Field").scale, 4.0f);
    EXPECT_EQ(world->object("Runner").position().z, -85.0f);
}

TEST_F(DomeLevel, ARunThatTakesNoPickupFailsLongBeforeTheLadder)
{
    start(11);
    // Every dome pickup, the generator's and those laid by hand along the road.
    visitRoots(world->engine.roots(), Walk::Everything, [&](SceneObject& o) {
        if (o.name() == "FieldPatron(Clone)") world->engine.destroy(o);
    });
    const float rate = world->component<FieldShrink>("Runner/Field").rate;
    const float speed = world->component<MyHero>("Runner").speedHero;
    world->component<MyHero>("Runner").onClick();
    // The failing dome destroys itself in the frame it fails: hold it by a handle.
    const Ref<Field> dome = &world->component<Field>("Runner/Field");
    float failedAt = 0.0f;
    for (int frame = 0; frame < 60 * 30 && failedAt == 0.0f; ++frame) {
        world->frames(1, 1.0 / 60.0);
        if (!dome || dome->runOver) failedAt = world->object("Runner").position().z;
    }
    ASSERT_NE(failedAt, 0.0f) << "the dome never failed";
    EXPECT_LT(failedAt, firstPanelZ() - 100.0f) << failedAt;
    // It lasted as long as its margin above the failure size, 4 - 3.6, at the shrink rate.
    EXPECT_NEAR(failedAt, -85.0f + speed * 0.4f / rate, speed * 0.05f) << failedAt;
}

// The level's own templates, each cloned where the dome stands, as the generator would: the
// physics brings them together and each is taken, struck or set off exactly once.
TEST(DomeTemplates, MeetTheDomeOnceEach)
{
    TestWorld world;
    world.load(R"({"objects": [
      {"name": "hero", "components": [{"type": "Animator"}]},
      {"name": "Label", "components": [{"type": "TextLabel"}]},
      {"name": "Bar", "components": [{"type": "FillImage"}]},
      {"name": "Road", "position": [0, -0.5, 0], "scale": [40, 1, 40], "components": [{"type": "BoxCollider"}]},
      {"name": "Field", "position": [0, 0.9, 0], "components": [
         {"type": "MeshRenderer", "mesh": "sphere"}, {"type": "SphereCollider", "isTrigger": true, "radius": 0.5},
         {"type": "Field", "hero": {"ref": "hero"}, "moneyText": {"ref": "Label"}, "bar": {"ref": "Bar"},
          "levelText": {"ref": "Label"}, "meshCupol": {"ref": "Field"}}]}]})");
    world.frames(1, 0.02);
    TemplateLibrary& templates = world.engine.templates();
    const auto place = [&](const char* file, Vec3 at) -> SceneObject& {
        SceneObject& clone = world.engine.clone(templates.get(std::string("templates/dome/") + file));
        clone.setPosition(at);
        return clone;
    };
    SceneObject& pickup = place("field_patron.json", {1.0f, 0.45f, 0.0f});
    SceneObject& coin = place("coin_patron.json", {-1.0f, 0.65f, 0.0f});
    SceneObject& person = place("person_a.json", {0.0f, 0.95f, 1.2f});
    SceneObject& tower = place("tower.json", {0.0f, 0.0f, -2.0f});
    world.frames(30, 0.02);

    const Field& dome = world.component<Field>("Field");
    EXPECT_FLOAT_EQ(dome.scale, 4.7f);
    EXPECT_EQ(dome.money, 1);
    EXPECT_FALSE(pickup.component<MeshRenderer>().enabled);
    EXPECT_TRUE(pickup.child(0).activeSelf());  // its sparkle
    EXPECT_FALSE(coin.component<MeshRenderer>().enabled);
    EXPECT_FALSE(person.component<Animator>().enabled);
    EXPECT_FALSE(person.component<BoxCollider>().isEnabled());
    EXPECT_TRUE(person.component<Bedun>().struck);
    EXPECT_TRUE(tower.component<Tower>().blastShown);
    EXPECT_EQ(tower.findChild("Base"), nullptr);
    EXPECT_EQ(tower.findChild("Bazooka"), nullptr);
    EXPECT_EQ(world.engine.faultCount(), 0u);
}

}  // namespace
}  // namespace escort::test
