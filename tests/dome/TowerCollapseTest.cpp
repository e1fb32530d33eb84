// A tower the dome knocks really comes down: its pieces, read one by one, fall within about a
// second and then lie on the road, still. And the blast that throws them over throws them the way
// the tower faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dome/Tower.h"
#include "dome/TowerBlast.h"
#include "engine/physics/RigidBody.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

constexpr float kRoadTop = -21.83f;  // the dome level's road, where the generator stands towers
constexpr int kPieces = 32;

// The dome level's road and ground, one shipped tower on it, and the dome sunk into the tower's
// foot as it meets it on the road.
std::string knockedTower(const std::string& blast)
{
    return R"({"objects": [
      {"name": "Ground", "position": [0, -22.43, 0], "scale": [220, 1, 730], "components": [{"type": "BoxCollider"}]},
      {"name": "Road", "position": [0, -22.33, 0], "scale": [14, 1, 530], "components": [{"type": "BoxCollider"}]},
      {"name": "Field", "position": [0, -20.93, -2.8], "scale": 4,
       "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.5}]},
      {"template": "templates/dome/tower.json", "name": "Tower", "position": [0, -21.83, 0])" +
        blast + R"(}]})";
}

struct Pile {
    float highest = 0.0f;  // over the road, of any piece's middle
    float mean = 0.0f;
    float mostUpright = 0.0f;  // the largest |cos| of a piece's axis with the vertical
    int standing = 0;  // pieces whose axis is within 30 degrees of the vertical
    int moving = 0;
};

Pile pileOf(TestWorld& world)
{
    Pile pile;
    for (int i = 0; i < kPieces; ++i) {
        const std::string name = "Tower/Piece" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        const SceneObject& piece = world.object(name);
        const float height = piece.position().y - kRoadTop;
        const float upright = std::abs((piece.rotation() * Vec3(0, 1, 0)).y);
        pile.highest = std::max(pile.highest, height);
        pile.mean += height / kPieces;
        pile.mostUpright = std::max(pile.mostUpright, upright);
        pile.standing += upright > std::cos(glm::radians(30.0f)) ? 1 : 0;
        pile.moving += piece.component<RigidBody>().velocity() != Vec3(0.0f) ? 1 : 0;
    }
    return pile;
}

// The 32 pieces stand in eight layers of four, capsules of height 1 and radius 0.25 whose middles
// are 0.9 to 7.9 over the road; lying on the road a piece's middle is 0.25 over it.
TEST(TowerCollapse, AKnockedTowerFallsWithinASecondAndLiesOnTheRoad)
{
    TestWorld world;
    world.load(knockedTower(""));
    world.runFor(0.02, 50);
    ASSERT_TRUE(world.component<Tower>("Tower").blastShown) << "the dome has met the tower";
    const Pile standing = pileOf(world);
    EXPECT_GT(standing.highest, 7.8f);

    world.runFor(1.0, 50);
    const Pile falling = pileOf(world);
    EXPECT_LT(falling.highest, 5.0f) << "a second on, the top has come down most of the way";
    EXPECT_LT(falling.mean, standing.mean / 2.0f);

    world.runFor(0.6, 50);
    EXPECT_LT(pileOf(world).highest, 1.5f) << "by 1.6 s nothing stands higher than a few pieces lying on each other";

    world.runFor(4.4, 50);
    const Pile lying = pileOf(world);
    EXPECT_LT(lying.highest, 1.0f);
    EXPECT_LT(lying.mean, 0.4f);
    EXPECT_EQ(lying.standing, 0) << "no piece is left standing on its end";
    EXPECT_EQ(lying.moving, 0) << "six seconds on, the pile lies still";
}

// What the issue saw: stacked exactly and pushed by nothing, the columns only settle onto the
// road and stay standing. The blast is what brings them down.
TEST(TowerCollapse, WithoutTheBlastsPushTheColumnsOnlySettle)
{
    TestWorld world;
    world.load(knockedTower(R"(, "fields": {"Blast:TowerBlast": {"tip": 0, "spread": 0}})"));
    world.runFor(4.0, 50);
    const Pile settled = pileOf(world);
    EXPECT_GT(settled.highest, 7.0f);
    EXPECT_EQ(settled.standing, kPieces);
}

// A tower turned a quarter about the vertical falls along its own forward axis, which is then the
// world's +x; each piece starts as it would if the whole tower had begun to turn about its foot.
TEST(TowerCollapse, TheBlastThrowsThePiecesOverTheWayTheTowerFaces)
{
    TestWorld world;
    world.load(R"({"objects": [
      {"name": "Tower", "position": [10, 0, 20], "rotation": [0, 90, 0], "children": [
        {"name": "Blast", "active": false, "position": [0, 4, 0], "components": [
          {"type": "TowerBlast", "pieces": [{"ref": "Tower/Low"}, {"ref": "Tower/High"}, {"ref": "Tower/Axis"}],
           "fall": [0, 0, 1], "tip": 0.5, "spread": 2}]},
        {"name": "Low", "position": [0, 1, -1], "components": [{"type": "RigidBody", "useGravity": false}]},
        {"name": "High", "position": [0, 6, -1], "components": [{"type": "RigidBody", "useGravity": false}]},
        {"name": "Axis", "position": [0, 3, 0], "components": [{"type": "RigidBody", "useGravity": false}]}]}]})");
    world.frames(1, 0.0);
    const auto velocityOf = [&](const char* piece) { return world.component<RigidBody>(piece).velocity(); };
    EXPECT_EQ(velocityOf("Tower/High"), Vec3(0.0f)) << "nothing is thrown before the blast shows";

    world.object("Tower/Blast").setActive(true);
    world.frames(1, 0.0);
    // High stands 1 behind the foot (world -x) and 6 up: 0.5 * 6 forward and 0.5 * 1 up as the
    // tower turns, 2 outward from its middle (-x).
    const struct {
        const char* piece;
        Vec3 velocity;
    } cases[] = {
        {"Tower/Low", {0.5f * 1 - 2, 0.5f * 1, 0}},
        {"Tower/High", {0.5f * 6 - 2, 0.5f * 1, 0}},
        {"Tower/Axis", {0.5f * 3, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        EXPECT_NEAR(glm::distance(velocityOf(c.piece), c.velocity), 0.0f, 1e-5f);
        // The spin of the tipping tower: about the world's -z, which carries +y toward +x.
        EXPECT_NEAR(
            glm::distance(world.component<RigidBody>(c.piece).angularVelocity(), Vec3(0, 0, -0.5f)), 0.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace escort::test
