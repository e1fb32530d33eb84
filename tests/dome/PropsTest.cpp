// The props of the dome level: towers that collapse when the dome reaches them, bystanders
// that walk and go limp, bazookas that fire at a drawn period.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dome/Bazuka.h"
#include "dome/Bedun.h"
#include "dome/Tower.h"
#include "engine/anim/Animator.h"
#include "engine/core/Fault.h"
#include "engine/physics/Collider.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

// Objects that meet the props: the dome, look-alikes, and what sets bystanders walking. They
// stand well apart from the props, so that only the contacts a test hands over take place.
const std::string kVisitors = R"~(
  {"name": "Field", "position": [40, 0, 0], "components": [{"type": "SphereCollider", "isTrigger": true}]},
  {"name": "field", "tag": "Field", "position": [80, 0, 0], "components": [{"type": "SphereCollider"}]},
  {"name": "Field(Clone)", "position": [120, 0, 0], "components": [{"type": "SphereCollider"}]},
  {"name": "box", "position": [160, 0, 0], "components": [{"type": "BoxCollider"}]})~";

// Asks for the base type, so one helper serves the spheres and the boxes alike.
Collider& colliderOf(TestWorld& world, const std::string& path)
{
    return world.object(path).component<Collider>();
}

// Builds a tower whose pieces start with their capsule off and without gravity, so that a release
// shows on both. The list rg names the tower's own body first and then the pieces, so it holds one
// entry more than det.
std::string towerScene(int pieces)
{
    std::string children, det, rg;
    for (int i = 0; i < pieces; ++i) {
        const std::string name = "P" + std::to_string(i);
        // This fragment starts with a comma because it follows the three fixed children, as the
        // one for rg follows the tower's own entry; det has nothing before its first piece and
        // gets commas only in between.
        children += R"(, {"name": ")" + name + R"(", "components": [
            {"type": "CapsuleCollider", "enabled": false}, {"type": "RigidBody", "useGravity": false}]})";
        det += std::string(i ? ", " : "") + R"({"ref": "Tower/)" + name + R"("})";
        rg += R"(, {"ref": "Tower/)" + name + R"("})";
    }
    return R"({"objects": [)" + kVisitors + R"(,
      {"name": "Tower", "components": [
         {"type": "BoxCollider", "isTrigger": true}, {"type": "RigidBody", "isKinematic": false},
         {"type": "Tower", "det": [)" +
        det + R"(], "baz": {"ref": "Tower/Base"},
          "vzrBash": {"ref": "Tower/Blast"}, "bazuka": {"ref": "Tower/Bazooka"},
          "rg": [{"ref": "Tower"})" +
        rg + R"(]}],
       "children": [{"name": "Base"}, {"name": "Blast", "active": false}, {"name": "Bazooka"})" +
        children + R"(]}]})";
}

TEST(Tower, StandsKinematicThenTheDomeReleasesTheFirst32PiecesAndAllBodies)
{
    TestWorld world;
    world.load(towerScene(40));
    // The tower takes hold of its bodies on its first frame: the scene loads its own body as not
    // kinematic, yet the loop below finds them all kinematic.
    world.frames(1, 0.02);
    Tower& tower = world.component<Tower>("Tower");
    for (const Ref<RigidBody>& body : tower.rg) EXPECT_TRUE(body->isKinematic());

    // Only the exact name counts: a tag, another case or a clone name set nothing off.
    for (const char* other : {"field", "Field(Clone)", "box"}) tower.onTriggerContact(colliderOf(world, other));
    EXPECT_TRUE(world.component<RigidBody>("Tower").isKinematic());
    EXPECT_FALSE(world.object("Tower/Blast").activeSelf());

    tower.onTriggerContact(colliderOf(world, "Field"));
    // The tower's own body and 40 pieces. The size is asserted so that the loop below is known to
    // cover them all.
    ASSERT_EQ(tower.rg.size(), 41u);
    for (const Ref<RigidBody>& body : tower.rg) EXPECT_FALSE(body->isKinematic());
    for (int i = 0; i < 40; ++i) {
        const SceneObject& piece = world.object("Tower/P" + std::to_string(i));
        // P31 is the last piece to get its capsule and gravity. P32 to P39 keep both off, although
        // their bodies are no longer kinematic.
        const bool released = i < 32;
        EXPECT_EQ(piece.component<CapsuleCollider>().isEnabled(), released) << i;
        EXPECT_EQ(piece.component<RigidBody>().useGravity(), released) << i;
    }
    EXPECT_TRUE(world.object("Tower/Blast").activeSelf());
    EXPECT_TRUE(tower.blastShown);
    // Base and bazooka are still found until the frame ends, so one has to pass before looking for
    // them.
    world.frames(1, 0.02);
    EXPECT_EQ(world.engine.find("Tower/Base"), nullptr);
    EXPECT_EQ(world.engine.find("Tower/Bazooka"), nullptr);
}

TEST(Tower, ASecondDomeContactShowsNoSecondBlastButLoosensThePiecesAgain)
{
    TestWorld world;
    world.load(towerScene(32));
    world.frames(1, 0.02);
    Tower& tower = world.component<Tower>("Tower");
    tower.onTriggerContact(colliderOf(world, "Field"));
    // Lets the removal of base and bazooka finish, so that the second contact really meets
    // references to objects that are gone.
    world.frames(1, 0.02);
    world.object("Tower/Blast").setActive(false);  // the blast has played out
    // Undone by hand so that the second contact leaves a trace: gravity found on again below can
    // only come from it.
    world.component<RigidBody>("Tower/P3").setUseGravity(false);

    // Base and bazooka are gone: the second contact loosens the pieces and stops there.
    EXPECT_NO_THROW(tower.onTriggerContact(colliderOf(world, "Field")));
    EXPECT_FALSE(world.object("Tower/Blast").activeSelf());
    EXPECT_TRUE(world.component<RigidBody>("Tower/P3").useGravity());
}

TEST(Tower, FewerThan32PiecesStopsTheContactAtTheMissingOne)
{
    TestWorld world;
    world.load(towerScene(5));
    world.frames(1, 0.02);
    // The contact loosens P0 to P4 and faults on the sixth entry, which det does not have. The
    // blast comes after the pieces, so it is never reached, and nothing already done is rolled
    // back.
    EXPECT_THROW(world.component<Tower>("Tower").onTriggerContact(colliderOf(world, "Field")), Fault);
    EXPECT_TRUE(world.component<CapsuleCollider>("Tower/P4").isEnabled());  // steps before keep their effect
    EXPECT_FALSE(world.object("Tower/Blast").activeSelf());
}

class Bystander : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.load(R"({"objects": [)" + kVisitors + R"(,
          {"name": "Stickman_heads_sphere", "components": [
             {"type": "BoxCollider", "isTrigger": true}, {"type": "Animator"},
             {"type": "Bedun", "speedHero": 5, "rg": [{"ref": "Stickman_heads_sphere/Hips"},
              {"ref": "Stickman_heads_sphere/Head"}], "chvet": {"ref": "Stickman_heads_sphere/Figure"},
              "colBeg": [0.2, 0.2, 0.2, 1], "lerpTime": 0.25}],
           "children": [{"name": "Hips", "components": [{"type": "RigidBody"}]},
                        {"name": "Head", "components": [{"type": "RigidBody"}]},
                        {"name": "Figure", "components": [{"type": "SkinnedMeshRenderer", "color": [1, 0.6, 0.2, 1]}]}]}]})");
        // The first frame runs the bystander's set-up, which holds the bodies and finds the
        // renderer; the tests rely on both having happened.
        world.frames(1, 0.02);
        bedun = &world.component<Bedun>("Stickman_heads_sphere");
    }
    // Returns a copy, so a position kept by a test does not move along with the bystander.
    Vec3 position() { return world.object("Stickman_heads_sphere").position(); }
    TestWorld world;
    Bedun* bedun = nullptr;
};

TEST_F(Bystander, StandsStillUntilTheBoxSetsHimWalkingForward)
{
    EXPECT_TRUE(world.component<RigidBody>("Stickman_heads_sphere/Hips").isKinematic());
    // The scene never names meshCupol; set-up takes it from the object that chvet refers to.
    EXPECT_EQ(bedun->meshCupol.get(), &world.component<SkinnedMeshRenderer>("Stickman_heads_sphere/Figure"));
    world.frames(10, 0.02);
    EXPECT_EQ(position(), Vec3(0, 0, 0));

    bedun->onTriggerContact(colliderOf(world, "box"));
    EXPECT_TRUE(bedun->walking);
    world.frames(10, 0.02);
    // Ten ticks of 0.02 s at speed 5 make 1 unit, along +z because he is not turned.
    EXPECT_NEAR(position().z, 10 * 5 * 0.02f, 1e-4f);
    EXPECT_EQ(position().x, 0.0f);
}

TEST_F(Bystander, StruckByTheDomeGoesLimpAndFadesByTheFractionEachTick)
{
    bedun->onTriggerContact(colliderOf(world, "field"));  // not the dome
    EXPECT_FALSE(bedun->struck);
    bedun->onTriggerContact(colliderOf(world, "Field"));
    EXPECT_TRUE(bedun->struck);
    EXPECT_FALSE(world.component<RigidBody>("Stickman_heads_sphere/Hips").isKinematic());
    EXPECT_FALSE(world.component<RigidBody>("Stickman_heads_sphere/Head").isKinematic());
    EXPECT_FALSE(world.component<Animator>("Stickman_heads_sphere").enabled);

    // A reference, not a copy, so the checks below read the colour as the ticks have left it.
    const SkinnedMeshRenderer& figure = world.component<SkinnedMeshRenderer>("Stickman_heads_sphere/Figure");
    // Two ticks apply lerpTime twice. It is a fraction per tick and is not multiplied by the
    // tick's length, so a different frame time would not change the colours expected here.
    world.frames(2, 0.02);
    // The red channel: 1 towards 0.2, the gap shrinking by 0.75 per tick.
    EXPECT_NEAR(figure.color.r, 0.2f + 0.8f * 0.75f * 0.75f, 1e-5f);
    // Green starts 0.4 above its target; the gap goes to 0.3 and then 0.225, which gives 0.425.
    // Blue already stands at its target of 0.2 and would show nothing.
    EXPECT_NEAR(figure.color.g, 0.2f + 0.4f * 0.75f * 0.75f, 1e-5f);
    EXPECT_EQ(position(), Vec3(0, 0, 0));
}

TEST_F(Bystander, StruckThenReachedByTheBoxNeverWalks)
{
    bedun->onTriggerContact(colliderOf(world, "Field"));
    bedun->onTriggerContact(colliderOf(world, "box"));
    // The box still sets the flag on a struck bystander, so walking alone does not mean that he
    // moves; struck has the last word.
    EXPECT_TRUE(bedun->walking);
    world.frames(20, 0.02);
    EXPECT_EQ(position(), Vec3(0, 0, 0));
}

TEST_F(Bystander, WalkingThenStruckStopsWhereHeIs)
{
    bedun->onTriggerContact(colliderOf(world, "box"));
    world.frames(5, 0.02);
    const Vec3 reached = position();
    bedun->onTriggerContact(colliderOf(world, "Field"));
    world.frames(5, 0.02);
    // Compared exactly, since not even one further step may follow the strike; one tick of walking
    // would add 0.1.
    EXPECT_EQ(position(), reached);
}

// The ticks at which an emitter with period `period` fires within its first `ticks` ticks.
std::vector<int> firingTicks(int period, int ticks)
{
    TestWorld world;
    world.load(R"({"objects": [
      {"name": "Emitter", "position": [1, 2, 3], "rotation": [0, 180, 0],
       "components": [{"type": "Bazuka", "patron": [{"ref": "Bullet"}]}]},
      {"name": "Bullet", "active": false, "scale": 0.3}]})");
    world.frames(1, 0.0);  // first-frame hook only: no time passes
    Bazuka& bazuka = world.component<Bazuka>("Emitter");
    EXPECT_GE(bazuka.period, 80);
    EXPECT_LT(bazuka.period, 150);
    // Must come after the first frame, whose draw would otherwise overwrite the period under test.
    bazuka.period = period;

    std::vector<int> fired;
    // A shot is noticed by the number of root objects, as the clone is created without a parent.
    // The inactive template is a root too and is already counted here.
    std::size_t seen = world.engine.roots().size();
    for (int tick = 1; tick <= ticks; ++tick) {
        world.frames(1, 0.02);
        if (world.engine.roots().size() != seen) {
            fired.push_back(tick);
            // The newest root stands last in the list, so this is the clone just fired.
            const SceneObject& bullet = *world.engine.roots().back();
            EXPECT_EQ(bullet.name(), "Bullet(Clone)");
            EXPECT_EQ(bullet.parent(), nullptr);
            EXPECT_NEAR(bullet.position().z, 3.0f, 1e-5f);
            // A quaternion and its negative describe the same rotation, so the dot product may be
            // 1 or -1; its absolute value accepts both.
            EXPECT_NEAR(glm::abs(glm::dot(bullet.rotation(), rotationFromEuler({0, 180, 0}))), 1.0f, 1e-5f);
            // The clone takes position and rotation from the emitter but keeps the template's own
            // scale.
            EXPECT_EQ(bullet.localScale(), Vec3(0.3f));
            seen = world.engine.roots().size();
        }
    }
    // The frame of zero length before the loop has added no tick, so the count equals the loop's
    // and the shots fall on exact multiples of the period.
    EXPECT_EQ(bazuka.ticks, ticks);
    return fired;
}

TEST(Bazuka, FiresAtWholeMultiplesOfItsDrawnPeriod)
{
    EXPECT_EQ(firingTicks(80, 300), (std::vector<int>{80, 160, 240}));
    // 149 is the longest period that can be drawn; its third shot at 447 falls just inside the 450
    // ticks.
    EXPECT_EQ(firingTicks(149, 450), (std::vector<int>{149, 298, 447}));
}

TEST(Bazuka, DrawsItsPeriodFrom80To149)
{
    std::set<std::int32_t> drawn;
    // Every round builds a new world from its own fixed seed, so the 400 draws are the same on
    // each run.
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        TestWorld world(gameAssets(), seed);
        // The emitter names itself as its bullet only to fill the list; no time passes, so it
        // never fires.
        world.load(R"({"objects": [{"name": "E", "components": [{"type": "Bazuka", "patron": [{"ref": "E"}]}]}]})");
        world.frames(1, 0.0);
        drawn.insert(world.component<Bazuka>("E").period);
    }
    EXPECT_EQ(*drawn.begin(), 80);
    EXPECT_EQ(*drawn.rbegin(), 149);
    // 80 to 149 are 70 values, so each must turn up at least once. Even draws would leave out
    // about 0.2 of them on average in 400 tries, so new seeds or another generator could miss one
    // although the range is unchanged.
    EXPECT_EQ(drawn.size(), 70u);
}

}  // namespace
}  // namespace escort::test
