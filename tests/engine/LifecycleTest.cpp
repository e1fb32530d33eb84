// The order of hooks: creation before any first-frame hook, first-frame before any tick, then
// physics, frame, routines and late ticks, in scene order then creation order.
#include <gtest/gtest.h>

#include "Probes.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

// The log is reached through a free function and outlives a single test, so it is cleared before
// each one.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { hookLog().clear(); }
    TestWorld world;
};

// B is a child of A and comes before C, the next root: scene order goes down into children first.
// Each hook runs over all three objects before the next hook starts.
TEST_F(Lifecycle, CreationHooksOfASceneRunBeforeAnyFirstFrameHookThenTicksInOrder)
{
    world.load(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "label": "a"}],
         "children": [{"name": "B", "components": [{"type": "Probe", "label": "b"}]}]},
        {"name": "C", "components": [{"type": "Probe", "label": "c"}]}]})");
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"a:create", "b:create", "c:create"}));

    hookLog().clear();
    world.frames(2, 0.02);  // one physics tick per frame at the default step
    EXPECT_EQ(hookLog(),
        (std::vector<std::string>{"a:first", "b:first", "c:first", "a:physics", "b:physics", "c:physics", "a:frame",
            "b:frame", "c:frame", "a:late", "b:late", "c:late", "a:physics", "b:physics", "c:physics", "a:frame",
            "b:frame", "c:frame", "a:late", "b:late", "c:late"}));
}

// The physics step of 5 seconds is far longer than the frames run here, which keeps physics ticks
// out of the expected logs.
TEST_F(Lifecycle, AnInactiveObjectIsCreatedWhenFirstActivatedAndStartsBeforeItsFirstTick)
{
    world.load(R"({"settings": {"physicsStep": 5}, "objects": [
        {"name": "Early", "components": [{"type": "Probe", "label": "early"}]},
        {"name": "Later", "active": false, "components": [{"type": "Probe", "label": "later"}]}]})");
    world.frames(1);
    EXPECT_EQ(std::count(hookLog().begin(), hookLog().end(), "later:create"), 0);

    hookLog().clear();
    // The creation hook runs inside setActive, before it returns. The first-frame hook waits for
    // the next frame, where it comes ahead of even Early's frame tick.
    world.object("Later").setActive(true);
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"later:create"}));
    world.frames(1);
    // It keeps its place in scene order: after Early in every tick.
    EXPECT_EQ(hookLog(),
        (std::vector<std::string>{
            "later:create", "later:first", "early:frame", "later:frame", "early:late", "later:late"}));
    // Creation happens once in an object's life. The log was last cleared just before the first
    // activation, so the count stays at 1.
    world.object("Later").setActive(false);
    world.object("Later").setActive(true);
    EXPECT_EQ(std::count(hookLog().begin(), hookLog().end(), "later:create"), 1);
}

// Creation depends on the object being active, the first-frame hook on the behaviour being enabled
// as well. Three frames pass with only the creation logged, then one frame brings the rest in
// order.
TEST_F(Lifecycle, ADisabledBehaviourIsCreatedButStartsOnlyOnceEnabled)
{
    world.load(R"({"settings": {"physicsStep": 5},
                   "objects": [{"name": "P", "components": [{"type": "Probe", "label": "p", "enabled": false}]}]})");
    world.frames(3);
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"p:create"}));
    world.component<Probe>("P").enabled = true;
    world.frames(1);
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"p:create", "p:first", "p:frame", "p:late"}));
}

// The copy takes its label from the original, so its hooks appear under the same name. Clearing
// the log after the first frame leaves only the clones' entries.
TEST_F(Lifecycle, AnActiveCloneIsCreatedAtOnceAndAnInactiveOneWhenSwitchedOn)
{
    world.load(R"({"objects": [
        {"name": "Model", "components": [{"type": "Probe", "label": "model"}]},
        {"name": "Off", "active": false, "components": [{"type": "Probe", "label": "off"}]}]})");
    world.frames(1);
    hookLog().clear();
    SceneObject& copy = world.engine.clone(world.object("Model"));
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"model:create"}));
    SceneObject& offCopy = world.engine.clone(world.object("Off"));
    EXPECT_FALSE(offCopy.activeSelf());
    // Cloning the inactive object has added nothing: the single entry is still the one from the
    // active clone.
    EXPECT_EQ(hookLog().size(), 1u);
    offCopy.setActive(true);
    EXPECT_EQ(hookLog().back(), "off:create");
    EXPECT_TRUE(copy.isActive());
}

TEST_F(Lifecycle, PhysicsTicksFollowTheFixedStepAndSeeItAsFrameTime)
{
    world.load(R"({"settings": {"physicsStep": 0.02},
                   "objects": [{"name": "P", "components": [{"type": "Probe", "label": "p"}]}]})");
    // One second at 60 frames gives 60 frame ticks, but only 1.0 / 0.02 = 50 physics ticks. At
    // least ten frames therefore pass without one, as a frame lasts about 0.0167 seconds.
    world.runFor(1.0, 60);
    EXPECT_EQ(std::count(hookLog().begin(), hookLog().end(), "p:physics"), 50);
    EXPECT_EQ(std::count(hookLog().begin(), hookLog().end(), "p:frame"), 60);
}

}  // namespace
}  // namespace escort::test
