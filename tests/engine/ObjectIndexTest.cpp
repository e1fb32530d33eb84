// The engine's lists of objects by name and tag and of components by type: what the world holds,
// in the order a walk of it meets them, kept as objects are cloned, destroyed, renamed and
// retagged, components added and removed, roots kept across loads and scenes loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Probes.h"
#include "engine/core/SceneTree.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

using namespace std::string_view_literals;

// Turns a list into full paths, so objects that share a name stay distinguishable and the order of
// the list can be compared as a whole.
std::vector<std::string> paths(std::span<SceneObject* const> objects)
{
    std::vector<std::string> found;
    for (const SceneObject* o : objects) found.push_back(o->path());
    return found;
}

// The lookup's result is dereferenced unchecked, so Probe must already be registered when a test
// asks for its type.
const TypeInfo& probeType()
{
    return *ComponentRegistry::instance().find(std::type_index(typeid(Probe)));
}

class ObjectIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three objects are named X: one under the switched-off B, one with a Probe, and one a
        // plain root. Tag T sits on A/B/X and Y, and the two Probes on A/X and Y.
        world.load(R"({"objects": [
            {"name": "A", "children": [
                {"name": "B", "active": false, "children": [{"name": "X", "tag": "T"}]},
                {"name": "X", "components": [{"type": "Probe", "label": "ax"}]}]},
            {"name": "Y", "tag": "T", "components": [{"type": "Probe", "label": "y"}]},
            {"name": "X"}]})");
    }

    TestWorld world;
    ObjectIndex& index() { return world.engine.index(); }
};

TEST_F(ObjectIndexTest, AListHoldsEverythingOfItsNamesSwitchedOnOrOffInSceneOrder)
{
    EXPECT_EQ(paths(index().named("X"sv)), (std::vector<std::string>{"A/B/X", "A/X", "X"}));
    constexpr std::string_view both[] = {"Y", "X"};
    // Several names give one list in walking order, not one list after another: Y is asked for
    // first, yet A/B/X and A/X precede it.
    EXPECT_EQ(paths(index().named(both)), (std::vector<std::string>{"A/B/X", "A/X", "Y", "X"}));
    EXPECT_EQ(paths(index().tagged("T"sv)), (std::vector<std::string>{"A/B/X", "Y"}));
    EXPECT_TRUE(index().named("Nobody"sv).empty());
    ASSERT_EQ(index().ofType(probeType()).size(), 2u);
    EXPECT_EQ(&index().ofType(probeType())[0]->object(), &world.object("A/X"));
}

TEST_F(ObjectIndexTest, ClonesJoinAsTheyAreMadeAndTheDestroyedLeaveAtTheEndOfTheFrame)
{
    // The answers are dropped on purpose: asking before the change makes the later checks cover
    // lists that were already asked for and must follow the clones.
    index().named("X(Clone)"sv);
    index().ofType(probeType());
    SceneObject& first = world.engine.clone(world.object("A/X"));
    SceneObject& second = world.engine.clone(world.object("A/X"), world.object("Y"));
    // In the order a walk meets them: Y, and what is under it, comes before the new root.
    EXPECT_EQ(paths(index().named("X(Clone)"sv)), (std::vector<std::string>{"Y/X(Clone)", "X(Clone)"}));
    // Each clone of A/X brings its own Probe, so the two of the scene become four.
    EXPECT_EQ(index().ofType(probeType()).size(), 4u);

    world.engine.destroy(first);
    EXPECT_EQ(index().named("X(Clone)"sv).size(), 2u);  // it goes on until the frame ends
    world.frames(1);
    EXPECT_EQ(paths(index().named("X(Clone)"sv)), (std::vector<std::string>{"Y/X(Clone)"}));
    // With the root clone gone, the walk meets the Probes of A/X, Y and Y/X(Clone), which puts the
    // second clone's at index 2.
    ASSERT_EQ(index().ofType(probeType()).size(), 3u);
    EXPECT_EQ(&index().ofType(probeType())[2]->object(), &second);

    world.engine.destroy(world.object("Y"));  // the clone goes with its parent
    world.frames(1);
    EXPECT_TRUE(index().named("X(Clone)"sv).empty());
    // Y carried the tag too, so only A/B/X is left with it.
    EXPECT_TRUE(index().tagged("T"sv).size() == 1u);
}

TEST_F(ObjectIndexTest, ANameOrTagChangedMovesTheObjectToItsNewList)
{
    index().named("X"sv);
    // Asked for while no object has this name, so an empty list has to gain the renamed root.
    index().named("Z"sv);
    index().tagged("T"sv);
    world.object("X").setName("Z");
    world.object("Y").setTag("Untagged");
    EXPECT_EQ(paths(index().named("X"sv)), (std::vector<std::string>{"A/B/X", "A/X"}));
    EXPECT_EQ(paths(index().named("Z"sv)), (std::vector<std::string>{"Z"}));
    EXPECT_EQ(paths(index().tagged("T"sv)), (std::vector<std::string>{"A/B/X"}));
}

TEST_F(ObjectIndexTest, ComponentsAddedOrDestroyedAloneJoinAndLeave)
{
    index().ofType(probeType());
    Probe& added = world.engine.addComponent<Probe>(world.object("X"));
    ASSERT_EQ(index().ofType(probeType()).size(), 3u);
    // Root X comes after A and Y in the walk, so its new Probe is the last of the three.
    EXPECT_EQ(index().ofType(probeType())[2], &added);
    // Only the component is destroyed. A/X itself stays, and after the frame Y's Probe moves up to
    // index 0.
    world.engine.destroy(world.object("A/X").component<Probe>());
    world.frames(1);
    ASSERT_EQ(index().ofType(probeType()).size(), 2u);
    EXPECT_EQ(&index().ofType(probeType())[0]->object(), &world.object("Y"));
}

TEST_F(ObjectIndexTest, WhatIsKeptAcrossLoadsComesLastAndStaysWhenTheSceneIsLoadedAgain)
{
    index().named("X"sv);
    index().tagged("T"sv);
    // Keeping A moves its whole tree behind the scene's roots, which turns the order of the T list
    // from A/B/X, Y into Y, A/B/X.
    world.engine.keepAcrossLoads(world.object("A"));
    EXPECT_EQ(paths(index().tagged("T"sv)), (std::vector<std::string>{"Y", "A/B/X"}));
    world.load(R"({"objects": [{"name": "Q", "children": [{"name": "X"}]}, {"name": "X", "tag": "T"}]})");
    // The load replaced the old roots Y and X, while both X objects under A survived and follow
    // the new scene's.
    EXPECT_EQ(paths(index().named("X"sv)), (std::vector<std::string>{"Q/X", "X", "A/B/X", "A/X"}));
    EXPECT_EQ(paths(index().tagged("T"sv)), (std::vector<std::string>{"X", "A/B/X"}));
    // Only the root A was marked, but an object under it answers as kept too.
    EXPECT_TRUE(world.object("A/X").keptAcrossLoads());
    EXPECT_FALSE(world.object("Q/X").keptAcrossLoads());
}

}  // namespace
}  // namespace escort::test
