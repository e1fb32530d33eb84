// A tick passes over the behaviours whose class has no hook of its own for it: each phase runs
// only those that have, in scene order then creation order, as clones join and the destroyed
// leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Probes.h"
#include "support/TestWorld.h"

namespace escort::test {
namespace {

// Only a physics tick, only a late tick, and none at all.
class OnlyStepped final : public Behaviour {
public:
    std::string label;
    static void describe(TypeBuilder<OnlyStepped>& t) { t.field("label", &OnlyStepped::label); }
    void onPhysicsTick() override { hookLog().push_back(label + ":physics"); }
};

class OnlyLate final : public Behaviour {
public:
    std::string label;
    static void describe(TypeBuilder<OnlyLate>& t) { t.field("label", &OnlyLate::label); }
    void onLateTick() override { hookLog().push_back(label + ":late"); }
};

class Idle final : public Behaviour {
public:
    static void describe(TypeBuilder<Idle>&) { }
};

const bool registered = registerComponent<OnlyStepped>("OnlyStepped") && registerComponent<OnlyLate>("OnlyLate") &&
    registerComponent<Idle>("Idle");

std::vector<std::string> ticksOf(const std::vector<std::string>& log)
{
    std::vector<std::string> ticks;
    for (const std::string& line : log)
        if (line.ends_with(":physics") || line.ends_with(":late")) ticks.push_back(line);
    return ticks;
}

TEST(TickLists, OnlyTheBehavioursWithAHookOfTheirOwnTickInOrderAsTheyComeAndGo)
{
    ASSERT_TRUE(registered);
    EXPECT_TRUE(ComponentRegistry::instance().find("OnlyStepped")->ticks.physicsTick);
    EXPECT_FALSE(ComponentRegistry::instance().find("OnlyStepped")->ticks.lateTick);
    EXPECT_FALSE(ComponentRegistry::instance().find("Idle")->ticks.frameTick);
    EXPECT_TRUE(ComponentRegistry::instance().find("Probe")->ticks.frameTick);

    TestWorld world;
    world.load(R"({"settings": {"physicsStep": 0.02}, "objects": [
        {"name": "L", "components": [{"type": "OnlyLate", "label": "l"}]},
        {"name": "S", "components": [{"type": "Idle"}, {"type": "OnlyStepped", "label": "s"}]},
        {"name": "P", "components": [{"type": "Probe", "label": "p"}, {"type": "OnlyLate", "label": "q"}]}]})");
    hookLog().clear();
    world.frames(1, 0.02);
    EXPECT_EQ(ticksOf(hookLog()), (std::vector<std::string>{"s:physics", "p:physics", "l:late", "p:late", "q:late"}));

    // A clone joins after everything there was; one destroyed leaves at the end of its frame.
    world.engine.clone(world.object("S"));
    world.engine.clone(world.object("L"));
    world.engine.destroy(world.object("P"));
    world.frames(1, 0.02);
    hookLog().clear();
    world.frames(1, 0.02);
    EXPECT_EQ(ticksOf(hookLog()), (std::vector<std::string>{"s:physics", "s:physics", "l:late", "l:late"}));
}

}  // namespace
}  // namespace escort::test
