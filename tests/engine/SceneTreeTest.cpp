// The one tree query: the order of a walk, what an active walk passes over, finding the first
// and finding by path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneTree.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

// Two roots named "R": only the second holds "S". Under "A", "B" is switched off and holds an
// "X" that comes before the active "A/D/X"; "K" is kept across loads.
class SceneTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.load(R"({"objects": [
            {"name": "A", "children": [
                {"name": "B", "active": false, "children": [{"name": "X"}, {"name": "C"}]},
                {"name": "D", "children": [{"name": "X"}]}]},
            {"name": "R"},
            {"name": "R", "children": [{"name": "S"}]},
            {"name": "K", "children": [{"name": "X"}]}]})");
        world.engine.keepAcrossLoads(world.object("K"));
    }

    std::vector<std::string> walked(Walk walk)
    {
        std::vector<std::string> paths;
        visitWorld(world.engine, walk, [&](const SceneObject& o) { paths.push_back(o.path()); });
        return paths;
    }

    TestWorld world;
};

TEST_F(SceneTree, WalksGoDepthFirstInSceneOrderThenThroughWhatIsKept)
{
    EXPECT_EQ(walked(Walk::Everything),
        (std::vector<std::string>{"A", "A/B", "A/B/X", "A/B/C", "A/D", "A/D/X", "R", "R", "R/S", "K", "K/X"}));
    // An object switched off is passed over with all under it.
    EXPECT_EQ(walked(Walk::Active), (std::vector<std::string>{"A", "A/D", "A/D/X", "R", "R", "R/S", "K", "K/X"}));
}

TEST_F(SceneTree, FindingStopsAtTheFirstInWalkingOrder)
{
    int looked = 0;
    const SceneObject* x = findInWorld(world.engine, Walk::Everything, [&](const SceneObject& o) {
        ++looked;
        return o.name() == "X";
    });
    EXPECT_EQ(x, &world.object("A/B/X"));
    EXPECT_EQ(looked, 3);
    EXPECT_EQ(findInWorld(world.engine, Walk::Active, [](const SceneObject& o) { return o.name() == "X"; }),
        &world.object("A/D/X"));
    // Found by name, an active object comes before an inactive one met earlier.
    EXPECT_EQ(world.engine.findNamed("X"), &world.object("A/D/X"));
    EXPECT_EQ(world.engine.findNamed("C"), &world.object("A/B/C"));
    EXPECT_EQ(world.engine.findNamed("Nobody"), nullptr);
}

TEST_F(SceneTree, PathsStepDownByNameAndTryEveryRootOfTheFirstName)
{
    SceneObject& a = world.object("A");
    const struct {
        const char* path;
        const SceneObject* found;
    } fromA[] = {
        {"D/X", &a.child(1).child(0)}, {"D//./X", &a.child(1).child(0)},  // empty parts and "." stay put
        {"B/C", &a.child(0).child(1)},  // switched off or not
        {"", &a}, {"D/Nobody", nullptr}, {"X", nullptr},  // a child's name, not a descendant's
    };
    for (const auto& c : fromA) EXPECT_EQ(findPath(a, c.path), c.found) << c.path;

    EXPECT_EQ(findPath(world.engine.roots(), "R/S"), &world.engine.roots()[2]->child(0));
    EXPECT_EQ(findPath(world.engine.roots(), "R"), world.engine.roots()[1].get());
    EXPECT_EQ(findPath(world.engine.roots(), "K"), nullptr);  // kept: no longer a scene root
    EXPECT_EQ(world.engine.find("K/X"), &world.object("K").child(0));  // the engine looks there too
}

}  // namespace
}  // namespace escort::test
