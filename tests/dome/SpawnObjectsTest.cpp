// The dome level's layout: 43 draws in a fixed order place six building rows and seven pickup
// rows along the road, and switch on the surroundings on two of three variants.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dome/SpawnObjects.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

// Works out a level layout from a seed and compares it, clone by clone, with what SpawnObjects
// creates in its first frame. expectedLayout draws from its own Random in the order the component
// must follow, while generate loads the scene, runs one frame and collects the new root objects.
// Because both start from the same seed, a draw added, dropped or moved shifts whatever comes
// after it, and the order of the clones counts as much as their places.
struct Placed {
    std::string name;
    Vec3 position;
    // Compares positions exactly, with no tolerance, so expectedLayout has to arrive at the very
    // same floats as the component.
    friend bool operator==(const Placed&, const Placed&) = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the clones when two
// layouts differ.
void PrintTo(const Placed& p, std::ostream* os)
{
    *os << p.name << " at ";
    glm::PrintTo(p.position, os);
}

// The layout a generator with this seed must make, drawn afresh from the same seed.
struct Expected {
    std::vector<Placed> clones;
    int xRand = 0, xxRand = 0, xxxRand = 0, variant = 0;
};

Expected expectedLayout(std::uint64_t seed)
{
    Random random(seed);
    Expected e;
    // The upper bound is exclusive, so a lane starts between -60 and -51. These four draws, 18 for
    // the buildings and people and 21 for the pickups make 43.
    e.xRand = random.range(-60, -50);
    e.xxRand = random.range(-60, -50);
    e.xxxRand = random.range(-60, -50);
    e.variant = random.range(0, 3);
    const float laneStart[3] = {float(e.xRand), float(e.xxRand), float(e.xxxRand)};
    const float buildingX[3] = {3.5f, -3.6f, 0.0f};
    const float personX[3] = {3.91f, -4.28f, 0.0f};
    // Which person each lane places for draws 2 and 3: lane 2 has them the other way round.
    const char* personFor[3][2] = {{"C0", "C1"}, {"C1", "C0"}, {"C0", "C1"}};
    for (int row = 0; row < 6; ++row) {
        int draw[3];
        // All three lanes draw before anything is placed, and the clones then come by kind, not by
        // lane. Draws 2, 0, 3 give T in the middle lane, then C0 in the first, then C1 in the
        // last.
        for (int& d : draw) d = random.range(0, 4);
        const float z = 30.0f * row;
        for (int lane = 0; lane < 3; ++lane)
            if (draw[lane] <= 1) e.clones.push_back({"T(Clone)", {buildingX[lane], -21.83f, laneStart[lane] + z}});
        for (int kind = 2; kind <= 3; ++kind)
            for (int lane = 0; lane < 3; ++lane)
                if (draw[lane] == kind)
                    e.clones.push_back({std::string(personFor[lane][kind - 2]) + "(Clone)",
                        {personX[lane], -20.87769f, laneStart[lane] + z}});
    }
    for (int row = 0; row < 7; ++row) {
        for (int lane = 0; lane < 3; ++lane) {
            // Here each lane draws just before it places. Only 0 and 1 place anything, three
            // clones 2 apart; 2, 3 and 4 leave the spot empty but still use up a draw.
            const int draw = random.range(0, 5);
            const float x = -4.0f + 4.0f * lane, z = -75.0f + 30.0f * row;
            for (float along : {0.0f, 2.0f, 4.0f}) {
                if (draw == 1) e.clones.push_back({"F1(Clone)", {x, -21.184f, z + along}});
                if (draw == 0) e.clones.push_back({"F0(Clone)", {x, -21.384f, z + along}});
            }
        }
    }
    return e;
}

// x1 and y1 start at 7 and Okr starts switched off, so that the values and the switch seen later
// must come from the component.
const char* kScene = R"({"objects": [
  {"name": "Okr", "active": false},
  {"name": "Templates", "active": false, "children": [
     {"name": "T", "rotation": [0, 90, 0], "scale": 2}, {"name": "C0"}, {"name": "C1"},
     {"name": "F0"}, {"name": "F1", "active": false}]},
  {"name": "Spawn", "components": [{"type": "SpawnObjects", "x1": 7, "y1": 7,
     "tower": [{"ref": "Templates/T"}], "chelik": [{"ref": "Templates/C0"}, {"ref": "Templates/C1"}],
     "field": [{"ref": "Templates/F0"}, {"ref": "Templates/F1"}], "okr": {"ref": "Okr"}}]}]})";

struct Generated {
    std::vector<Placed> clones;
    const SpawnObjects* spawn = nullptr;
    bool okrOn = false;
    std::int32_t nextDraw = 0;
};

Generated generate(TestWorld& world)
{
    world.load(kScene);
    // New clones are appended behind the scene's own three roots, so everything from this index on
    // is a clone, in the order of creation.
    const std::size_t before = world.engine.roots().size();
    world.frames(1, 0.02);
    Generated g;
    for (std::size_t i = before; i < world.engine.roots().size(); ++i) {
        const SceneObject& clone = *world.engine.roots()[i];
        g.clones.push_back({clone.name(), clone.position()});
    }
    g.spawn = &world.component<SpawnObjects>("Spawn");
    g.okrOn = world.object("Okr").activeSelf();
    // This takes a draw itself, so it comes after the layout is finished; its value shows where
    // the generator stands.
    g.nextDraw = world.engine.random().range(0, 1000000);
    return g;
}

TEST(SpawnObjects, LaysOutTheRowsInDrawOrderForEverySeed)
{
    std::set<int> variants, firstPlaces;
    int fewestPickups = 100, mostPickups = -1;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        TestWorld world(gameAssets(), seed);
        const Generated g = generate(world);
        const Expected e = expectedLayout(seed);
        ASSERT_EQ(g.clones, e.clones) << "seed " << seed;

        // Exactly 43 draws: the next one is the 44th of the seed.
        Random reference(seed);
        // The bounds used here do not matter as long as each range call takes one step of the
        // generator.
        for (int i = 0; i < 43; ++i) reference.range(0, 5);
        EXPECT_EQ(g.nextDraw, reference.range(0, 1000000)) << "seed " << seed;

        const auto pickups =
            std::count_if(g.clones.begin(), g.clones.end(), [](const Placed& p) { return p.name[0] == 'F'; });
        // Six rows of three lanes, and each draw from 0 to 3 places exactly one building or
        // person.
        EXPECT_EQ(g.clones.size() - pickups, 18u) << "seed " << seed;
        EXPECT_EQ(pickups % 3, 0);
        fewestPickups = std::min<int>(fewestPickups, pickups);
        mostPickups = std::max<int>(mostPickups, pickups);

        const SpawnObjects& s = *g.spawn;
        // 135 is -75 plus seven steps of 30, one step past the last pickup row at 105. Likewise
        // the lane positions below end six steps, 180, past their starts.
        EXPECT_EQ(s.x1, 135.0f);
        EXPECT_EQ(s.y1, -4.0f);
        EXPECT_EQ(s.x, s.xRand + 180.0f);
        EXPECT_EQ(s.xx, s.xxRand + 180.0f);
        EXPECT_EQ(s.xxx, s.xxxRand + 180.0f);
        EXPECT_EQ(s.xRand, float(e.xRand));
        EXPECT_EQ(s.yrovn, e.variant);
        // Variants 0 and 1 switch the surroundings on; 2 leaves them as the scene has them.
        EXPECT_EQ(g.okrOn, e.variant != 2) << "seed " << seed;
        EXPECT_EQ(s.townObject.get(), world.engine.roots().back().get());
        variants.insert(e.variant);
        firstPlaces.insert(e.xRand);
    }
    EXPECT_EQ(variants, (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(firstPlaces.count(-60) && firstPlaces.count(-51));  // both ends of the range came up
    EXPECT_GE(fewestPickups, 0);
    // Seven rows of three lanes with three pickups each is the most there can be.
    EXPECT_LE(mostPickups, 63);
}

TEST(SpawnObjects, ClonesKeepTheTemplatesRotationScaleAndSwitchedOnState)
{
    TestWorld world(gameAssets(), 3);
    generate(world);
    bool sawBuilding = false, sawHiddenPickup = false;
    for (const auto& root : world.engine.roots()) {
        EXPECT_EQ(root->parent(), nullptr);
        if (root->name() == "T(Clone)") {
            sawBuilding = true;
            EXPECT_EQ(root->localScale(), Vec3(2.0f));
            EXPECT_NEAR(glm::abs(glm::dot(root->rotation(), rotationFromEuler({0, 90, 0}))), 1.0f, 1e-6f);
            // The clone is on although its template sits under a switched-off parent: only the
            // template's own switch is copied, which is why F1 stays off.
            EXPECT_TRUE(root->activeSelf());
        }
        if (root->name() == "F1(Clone)") {
            sawHiddenPickup = true;
            EXPECT_FALSE(root->activeSelf());
        }
    }
    // The loop checks nothing for a kind it does not meet, so these two make sure that the seed
    // produced both.
    EXPECT_TRUE(sawBuilding);
    EXPECT_TRUE(sawHiddenPickup);
}

TEST(SpawnObjects, TheFirstAndLastPickupRowsStandAtTheEndsOfTheStretch)
{
    std::set<float> pickupZ;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        TestWorld world(gameAssets(), seed);
        for (const Placed& p : generate(world).clones)
            if (p.name[0] == 'F') pickupZ.insert(p.position.z);
    }
    EXPECT_EQ(*pickupZ.begin(), -75.0f);
    EXPECT_EQ(*pickupZ.rbegin(), 109.0f);
    for (float z : {-75.0f, -73.0f, -71.0f, 105.0f, 107.0f, 109.0f}) EXPECT_TRUE(pickupZ.count(z)) << z;
    // Seven rows with three places each; rows are 30 apart and only 4 long, so no two places
    // coincide.
    EXPECT_EQ(pickupZ.size(), 21u);
}

TEST(SpawnObjects, AMissingTemplateStopsTheLayoutWhereItIsNeeded)
{
    TestWorld world;
    world.load(R"({"objects": [{"name": "Spawn", "components": [{"type": "SpawnObjects"}]}]})");
    world.frames(1, 0.02);
    // The engine counts the fault instead of letting it out of frames. Each draw in the first row
    // needs a template, so whatever the seed, the layout stops before the first clone and Spawn
    // stays the only root.
    EXPECT_EQ(world.engine.faultCount(), 1u);
    EXPECT_EQ(world.engine.roots().size(), 1u);
}

}  // namespace
}  // namespace escort::test
