// Cloning, destroying, reloading and faults: what game code relies on of scene objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Probes.h"
#include "run/GAManager.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

// Each test gets its own world and an empty hook log, so counts in the log start from zero.
class Objects : public ::testing::Test {
protected:
    void SetUp() override { hookLog().clear(); }
    TestWorld world;
};

// The model refers to itself, to its own child and to an object outside its tree, so a single
// clone shows which references move to the copy and which stay. It is inactive, to show that the
// copy takes over that flag.
TEST_F(Objects, ACloneCopiesTheTreeRemapsInnerReferencesAndKeepsOuterOnes)
{
    world.load(R"({"objects": [
        {"name": "Outside"},
        {"name": "Model", "active": false, "position": [1, 2, 3],
         "components": [{"type": "Probe", "label": "m", "count": 4, "tint": "#ff8000",
                         "other": {"ref": "Model/Part"}, "peer": {"ref": "Model/Part"},
                         "items": [{"ref": "Outside"}, {"ref": "Model"}], "flags": [true, false, true]}],
         "children": [{"name": "Part", "tag": "slot", "components": [{"type": "Probe", "label": "part"}]},
                      {"name": "Second"}]},
        {"name": "Parent", "children": [{"name": "Existing"}]}]})");
    SceneObject& model = world.object("Model");
    // A value set in play and not by the file. The copy must show the field's initial 7 and not
    // this 99.
    model.component<Probe>().runtimeOnly = 99;

    // This form only chooses a parent. The local position stays (1, 2, 3), now counted from
    // Parent.
    SceneObject& copy = world.engine.clone(model, world.object("Parent"));
    EXPECT_EQ(copy.name(), "Model(Clone)");
    EXPECT_EQ(copy.child(0).name(), "Part");
    EXPECT_EQ(copy.child(0).tag(), "slot");
    EXPECT_EQ(copy.child(1).name(), "Second");
    EXPECT_FALSE(copy.activeSelf());  // keeps the original's own flag
    EXPECT_EQ(&world.object("Parent").child(1), &copy);  // after the existing children
    EXPECT_EQ(copy.localPosition(), Vec3(1, 2, 3));

    const Probe& p = copy.component<Probe>();
    EXPECT_EQ(p.count, 4);
    // The colour #ff8000 is read in pairs: ff is 255 and gives 1, 80 is 128 and gives 128/255, 00
    // gives 0. Alpha is not written and becomes 1.
    EXPECT_EQ(p.tint, (Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
    // References are compared by address, because the model's own Part has the same name and would
    // look right by name alone.
    EXPECT_EQ(p.other.get(), &copy.child(0));  // inside the tree: the copy's part
    EXPECT_EQ(p.peer.get(), &copy.child(0).component<Probe>());
    EXPECT_EQ(p.items[0].get(), &world.object("Outside"));  // outside: kept
    EXPECT_EQ(p.items[1].get(), &copy);
    EXPECT_EQ(p.flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(p.runtimeOnly, 7);  // the game's own state starts afresh

    // This form gives the place itself: the position replaces the model's (1, 2, 3), and the clone
    // becomes a root.
    SceneObject& placed = world.engine.clone(model, Vec3(5, 0, 0), rotationFromEuler({0, 90, 0}));
    EXPECT_EQ(placed.parent(), nullptr);
    EXPECT_EQ(placed.position(), Vec3(5, 0, 0));
}

// A template is reached through a component's reference and never enters the scene by itself. Its
// hooks may run only for the copies made from it.
TEST_F(Objects, TemplatesAreNeverLiveButTheirClonesAre)
{
    const std::filesystem::path assets = std::filesystem::temp_directory_path() / "escort-templates-test";
    std::filesystem::create_directories(assets / "templates");
    // The file is closed at the end of this statement, before the world reads it. The coin refers
    // to its own child, to show that references inside a template are also moved to the copy.
    std::ofstream(assets / "templates" / "coin.json")
        << R"({"name": "Coin", "components": [{"type": "Probe", "label": "coin", "other": {"ref": "Coin/Shine"}}],
              "children": [{"name": "Shine"}]})";
    // The template lies in this test's own assets folder, so the fixture's world cannot be used.
    TestWorld local(assets);
    local.load(R"({"objects": [{"name": "Pile", "components": [{"type": "Probe", "label": "pile",
                                                               "other": {"template": "templates/coin.json"}}]}]})");
    local.frames(2);
    // Two frames are enough for a live object to be created and started, so a count of 0 shows
    // that the template took part in neither.
    EXPECT_EQ(std::count(hookLog().begin(), hookLog().end(), "coin:create"), 0);
    const SceneObject& coin = *local.component<Probe>("Pile").other;
    EXPECT_TRUE(coin.isTemplate());
    EXPECT_FALSE(coin.isLive());

    SceneObject& copy = local.engine.clone(coin);
    EXPECT_EQ(copy.name(), "Coin(Clone)");
    EXPECT_TRUE(copy.isLive());
    EXPECT_EQ(copy.component<Probe>().other.get(), &copy.child(0));
    local.frames(1);
    // Exactly one: the clone had its first frame, and the template still has not.
    EXPECT_EQ(std::count(hookLog().begin(), hookLog().end(), "coin:first"), 1);
    std::filesystem::remove_all(assets);
}

// Covers both forms of destroying: a whole object with its children, then a single component whose
// object stays.
TEST_F(Objects, DestroyingRemovesTheTreeAtTheEndOfTheFrameAndEmptiesHandles)
{
    world.load(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "a"}],
                                "children": [{"name": "B", "components": [{"type": "Probe", "label": "b"}]}]},
                               {"name": "Keeper", "components": [{"type": "Probe", "label": "k", "other": {"ref": "A/B"}}]}]})");
    world.frames(1);
    // A handle and not a plain reference, as it can still be asked after the object is gone.
    ObjectRef a = world.object("A");
    world.engine.destroy(*a);
    EXPECT_TRUE(a);  // still there until the frame ends
    world.frames(1);
    EXPECT_FALSE(a);
    // The keeper refers to B, which was never destroyed by name. Its handle empties because B goes
    // with its parent A.
    EXPECT_FALSE(world.component<Probe>("Keeper").other);
    // Three probes were loaded; those of A and B went with the tree and only the keeper's is left.
    EXPECT_EQ(world.engine.behaviours().size(), 1u);

    Probe& keeper = world.component<Probe>("Keeper");
    Ref<Probe> handle = keeper;
    // Only the component goes. The object Keeper can still be found below, with no components
    // left.
    world.engine.destroy(keeper);
    world.frames(1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(world.object("Keeper").components().size(), 0u);
}

// A fault ends the hook it happens in and nothing more: other objects get the same tick, and the
// faulty object still gets its later ones.
TEST_F(Objects, AMissingReferenceStopsOnlyTheHookThatHitIt)
{
    world.load(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": "a"}]},
                               {"name": "B", "components": [{"type": "Probe", "label": "b"}]}]})");
    Probe& a = world.component<Probe>("A");
    a.failInFrameTick = true;
    world.frames(2);
    EXPECT_EQ(a.count, 2);  // the step before the fault, once per frame; the one after never
    EXPECT_EQ(std::count(hookLog().begin(), hookLog().end(), "b:frame"), 2);
    // A's late tick comes after its failed frame tick in the same frame, and it still runs both
    // times.
    EXPECT_EQ(std::count(hookLog().begin(), hookLog().end(), "a:late"), 2);
    // One fault in each of the two frames: the behaviour is not switched off after the first, and
    // the repeat is counted and traced again.
    EXPECT_EQ(world.engine.faultCount(), 2u);
    EXPECT_EQ(faultsIn(world.traced()), (std::vector<TracedFault>(2, {"missing reference", "Probe frame tick"})));
}

// The scene has one object that survives loads and one that does not. Loading the same file again
// therefore gives two reporters but just one level.
TEST_F(Objects, ReloadKeepsWhatSurvivesLoadsAndEmptiesHandlesIntoTheOldScene)
{
    const auto file = std::filesystem::temp_directory_path() / "escort-reload-test.json";
    std::ofstream(file) << R"({"objects": [{"name": "Reporter", "components": [{"type": "GAManager"}]},
                                           {"name": "Level", "components": [{"type": "Probe", "label": "level"}]}]})";
    world.loadFile(file);
    world.frames(1);
    // A copy of the handle is needed, because the static one points to the new reporter after the
    // reload.
    Ref<GAManager> first = GAManager::instance;
    ObjectRef level = world.object("Level");
    // Any value other than the normal speed would do; it shows that the reload leaves the clock's
    // scale alone.
    world.engine.clock().setScale(0.25f);

    world.engine.reloadScene();
    world.frames(1);
    EXPECT_FALSE(level);  // the old level is gone
    EXPECT_TRUE(first);  // the old reporter lives on
    EXPECT_NE(GAManager::instance.get(), first.get());  // and the new one has taken over
    // The old reporter and the new one are both kept; taking over does not remove the older.
    EXPECT_EQ(world.engine.keptAcrossLoads().size(), 2u);
    EXPECT_FLOAT_EQ(world.engine.clock().scale(), 0.25f);  // not reset
    // The log has not been cleared since the start, so it holds one creation from each load.
    EXPECT_EQ(std::count(hookLog().begin(), hookLog().end(), "level:create"), 2);
    EXPECT_EQ(world.engine.sceneLoads(), 2u);
    std::filesystem::remove(file);
}

// Two generators share the seed 42 and a third has 43, so the same draws can be told from draws
// that ignore the seed.
TEST_F(Objects, TheSameSeedGivesTheSameDrawsInRange)
{
    Random a(42), b(42), c(43);
    std::vector<int> fromA, fromB, fromC;
    // The range holds ten values, -60 to -51. With 200 draws each end is all but certain to turn
    // up, and a fixed seed gives the same outcome on every run.
    for (int i = 0; i < 200; ++i) {
        fromA.push_back(a.range(-60, -50));
        fromB.push_back(b.range(-60, -50));
        fromC.push_back(c.range(-60, -50));
    }
    EXPECT_EQ(fromA, fromB);
    // Whole sequences are compared, so single draws may agree by chance without failing the test.
    EXPECT_NE(fromA, fromC);
    EXPECT_EQ(*std::min_element(fromA.begin(), fromA.end()), -60);
    EXPECT_EQ(*std::max_element(fromA.begin(), fromA.end()), -51);  // the upper bound is excluded
    // An empty range is allowed and gives its lower bound, although the upper bound is otherwise
    // excluded.
    EXPECT_EQ(a.range(5, 5), 5);
}

}  // namespace
}  // namespace escort::test
