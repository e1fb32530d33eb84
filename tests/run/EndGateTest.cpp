// The hero's end gate: deadly obstacles and bullets fail the level once; the finish completes
// it with the guards spent as money and multiplier and advances the runner's counters. A level
// ends once, whichever way.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "results/FINISH_MENU.h"
#include "run/MyHero.h"
#include "run/gibel.h"
#include "squad/SquadScene.h"

namespace escort::test {
namespace {

// Builds the scene text: a hero with the gate on its trigger child, eleven layouts, the facade and
// the squad. With withFinishMenu false nothing can take a result, which is how the last test makes
// the facade call fail.
std::string endGateScene(bool withFinishMenu = true)
{
    std::string layouts, refs;
    // Eleven entries, because the cycle number is used as the index: cycle 10 needs entry 10.
    for (int i = 0; i <= 10; ++i) {
        // The raw strings stop around the number, so i = 3 gives an object named L3 and, in refs,
        // a reference to Layouts/L3. The comma goes before every entry but the first, as JSON
        // allows none after the last.
        layouts += std::string(i ? "," : "") + R"({"name": "L)" + std::to_string(i) + R"(", "active": false})";
        refs += std::string(i ? "," : "") + R"({"ref": "Layouts/L)" + std::to_string(i) + R"("})";
    }
    // The fragment carries its own trailing comma, so leaving it out still gives valid JSON.
    const std::string menu = withFinishMenu ? R"(
      {"name": "TextCanvas", "active": false, "components": [{"type": "Canvas"}]},
      {"name": "Menu", "components": [{"type": "Canvas"},
         {"type": "FINISH_MENU", "text_canvas_template": {"ref": "TextCanvas"}}]},)"
                                            : "";
    return R"({"objects": [
      {"name": "EASY", "components": [{"type": "EASY"}]},
      {"name": "GA", "components": [{"type": "GAManager"}]},
      {"name": "Camera", "components": [{"type": "Camera"}]},)" +
        menu + R"(
      {"name": "Layouts", "children": [)" +
        layouts + R"(]},
      {"name": "Play"}, {"name": "Label", "components": [{"type": "TextLabel"}]},
      {"name": "Bar", "components": [{"type": "FillImage"}]},
      {"name": "Hero", "components": [{"type": "RigidBody", "useGravity": false},
         {"type": "MyHero", "speedHero": 8, "_play": {"ref": "Play"}, "per": {"ref": "Hero/Figure"},
          "bar": {"ref": "Bar"}, "levelText": {"ref": "Label"}, "levelNumObj": [)" +
        refs + R"(]}],
       "children": [{"name": "Figure", "components": [{"type": "Animator"}]},
         {"name": "Body", "tag": "HeroMax", "components": [{"type": "BoxCollider", "isTrigger": true},
           {"type": "gibel", "mh": {"ref": "Hero"}, "cel": {"ref": "Hero/Figure"}, "bs": {"ref": "Squad"}}]}]},
      )" +
        squadObjects() + "]}";
}

class EndGate : public ::testing::Test {
protected:
    // The counters must be stored before the load, because the hero reads them in its first-frame
    // hook. The one frame runs that hook and reports the level's start; onClick is the tap that
    // sets the hero running.
    void start(int levelScore, int levelNumScore, bool withFinishMenu = true)
    {
        world.store.write("levelScore", levelScore);
        world.store.write("levelNumScore", levelNumScore);
        world.load(endGateScene(withFinishMenu));
        world.frames(1, 0.02);
        hero = &world.component<MyHero>("Hero");
        gate = &world.component<gibel>("Hero/Body");
        hero->onClick();
    }
    // Bullets and obstacles are told by name, so the default tag is enough for them; the finish
    // needs the tag "ymn".
    bool reach(const std::string& name, const std::string& tag = "Untagged")
    {
        return meet(world.object("Hero/Body"), thing(world.engine, name, tag));
    }
    // The results handed to the facade, as the trace has them.
    std::vector<nlohmann::json> results() const { return fieldsOf(only(world.traced(), "result")); }
    // What a failure looks like in the trace: the same one second delay as a completion, with no
    // money and a multiplier of zero.
    static nlohmann::json failed() { return {{"completed", false}, {"delay", 1.0}, {"money", 0}, {"multiplier", 0.0}}; }
    std::vector<std::string> reports() const
    {
        std::vector<std::string> out;
        for (const auto& e : world.events()) out.push_back(std::string(statusName(e.status)) + " " + e.text);
        return out;
    }
    Animator& figure() { return world.component<Animator>("Hero/Figure"); }

    TestWorld world;
    // Both point into the loaded scene and stay null until start() has run.
    MyHero* hero = nullptr;
    gibel* gate = nullptr;
};

TEST_F(EndGate, ABulletThenAnObstacleFailTheLevelOnce)
{
    start(7, 3);
    ASSERT_TRUE(reach("Sphere(Clone)"));
    EXPECT_FALSE(figure().enabled);
    EXPECT_EQ(hero->speedHero, 0.0f);
    // The latch is what keeps the next two contacts from handing over a second failure.
    EXPECT_EQ(gate->failLatch, 1);
    reach("proig");
    reach("Sphere(Clone)");
    EXPECT_EQ(results(), std::vector<nlohmann::json>{failed()});
    EXPECT_EQ(reports(), (std::vector<std::string>{"start Level 7", "fail Level 7"}));
    // A failure leaves both counters alone, so the same level is played again.
    EXPECT_EQ(world.store.read("levelScore"), 7);
    EXPECT_EQ(world.store.read("levelNumScore"), 3);
    // Longer than the result's delay of 1 s, so the menu has taken the result by then.
    world.runFor(1.5);
    EXPECT_EQ(world.component<FINISH_MENU>("Menu").real_money, 0);
}

struct Spent {
    int guards;
};

class EndGateFinish : public EndGate, public ::testing::WithParamInterface<Spent> { };

TEST_P(EndGateFinish, CompletesWithTheGuardsSpentAsMoneyAndMultiplier)
{
    const Spent c = GetParam();
    start(5, 3);
    // Set directly instead of playing the squad; the gate reaches this component through its bs
    // reference. With 4 the result is money 4 and multiplier 4.0.
    world.component<BotScript>("Squad").scoreFinal = c.guards;
    ASSERT_TRUE(reach("Finish", "ymn"));
    EXPECT_EQ(figure().triggers().last(), "dance");
    // A failure switches the animator off, but here it must stay on for the dance to play.
    EXPECT_TRUE(figure().enabled);
    EXPECT_EQ(hero->speedHero, 0.0f);
    EXPECT_EQ(results(),
        (std::vector<nlohmann::json>{
            {{"completed", true}, {"delay", 1.0}, {"money", c.guards}, {"multiplier", double(c.guards)}}}));
    EXPECT_EQ(world.store.read("levelScore"), 6);
    EXPECT_EQ(world.store.read("levelNumScore"), 4);
    EXPECT_EQ(reports(), (std::vector<std::string>{"start Level 5", "complete Level 5"}));
    EXPECT_EQ(hero->level, 5);  // the new numbers take effect at the next load
    world.runFor(1.5);  // a second later the finish menu keeps the result, 0 as well
    EXPECT_EQ(world.component<FINISH_MENU>("Menu").real_money, c.guards);
    EXPECT_FLOAT_EQ(world.component<FINISH_MENU>("Menu").real_multiplier, float(c.guards));
}

// Zero guards is a case of its own: the level still completes and advances, with nothing to pay.
INSTANTIATE_TEST_SUITE_P(Guards, EndGateFinish, ::testing::Values(Spent{4}, Spent{0}),
    [](const auto& info) { return std::to_string(info.param.guards) + "Spent"; });

// Only the cycle wraps, from 10 to 1; the level shown to the player goes on from 12 to 13. The
// report names the level just finished, not the next one.
TEST_F(EndGate, CompletingTheTenthCycleStartsTheCycleAgain)
{
    start(12, 10);
    reach("Finish", "ymn");
    EXPECT_EQ(world.store.read("levelScore"), 13);
    EXPECT_EQ(world.store.read("levelNumScore"), 1);
    EXPECT_EQ(reports().back(), "complete Level 12");
}

TEST_F(EndGate, TheCycleLoadedAtTheStartDecidesNotTheStoredKey)
{
    start(12, 9);
    world.store.write("levelNumScore", 10);  // changed under the running level
    reach("Finish", "ymn");
    // The wrap is decided by the loaded 9, so there is no return to 1, while the one is added to
    // the stored 10.
    EXPECT_EQ(world.store.read("levelNumScore"), 11);
}

// A level played from a cycle no layout has (played as cycle 1) moves on from the cycle played.
TEST_F(EndGate, AStoredCycleOutsideOneToTenMovesOnFromTheCyclePlayed)
{
    // Each of these is played as cycle 1, so the next is 2. Adding one to the stored 2147483647
    // would overflow.
    for (const auto& [stored, next] : {std::pair{11, 2}, std::pair{0, 2}, std::pair{2147483647, 2}}) {
        SCOPED_TRACE(stored);
        // A fresh world for each case, so no counters, latch or reports carry over from the one
        // before.
        TestWorld w;
        w.store.write("levelScore", 11);
        w.store.write("levelNumScore", stored);
        w.load(endGateScene());
        w.frames(1, 0.02);
        w.component<MyHero>("Hero").onClick();
        meet(w.object("Hero/Body"), thing(w.engine, "Finish", "ymn"));
        EXPECT_EQ(w.store.read("levelScore"), 12);
        EXPECT_EQ(w.store.read("levelNumScore"), next);
    }
}

TEST_F(EndGate, AFailedLevelThatThenReachesTheFinishStaysFailed)
{
    start(7, 3);
    reach("proig");
    ASSERT_TRUE(reach("Finish", "ymn"));
    EXPECT_EQ(results(), std::vector<nlohmann::json>{failed()});
    EXPECT_EQ(world.store.read("levelScore"), 7);
    EXPECT_EQ(world.store.read("levelNumScore"), 3);
    EXPECT_EQ(reports(), (std::vector<std::string>{"start Level 7", "fail Level 7"}));
    EXPECT_EQ(figure().triggers().count("dance"), 0u);
}

// The name makes it deadly and the tag makes it the finish; the failure wins, and the level does
// not advance.
TEST_F(EndGate, OneObjectBothDeadlyAndTheFinishFailsTheLevel)
{
    start(7, 3);
    reach("proig", "ymn");
    EXPECT_EQ(results(), std::vector<nlohmann::json>{failed()});
    EXPECT_EQ(world.store.read("levelScore"), 7);
}

TEST_F(EndGate, ACompletedLevelIsNotCompletedAgainNorFailedAfterwards)
{
    start(7, 3);
    reach("Finish", "ymn");
    reach("Finish", "ymn");
    reach("Sphere(Clone)");
    reach("proig");
    ASSERT_EQ(results().size(), 1u);
    EXPECT_EQ(results()[0]["completed"], true);
    // One step on from 7; a second completion would have made it 9.
    EXPECT_EQ(world.store.read("levelScore"), 8);
    EXPECT_EQ(world.store.read("levelNumScore"), 4);
    EXPECT_EQ(reports(), (std::vector<std::string>{"start Level 7", "complete Level 7"}));
    // The fail latch is still clear, so it is not what turns the later deadly contacts away: the
    // completion itself does.
    EXPECT_EQ(gate->failLatch, 0);
    EXPECT_TRUE(figure().enabled);
}

// Names and tags must match exactly, case included: "Proig", "Sphere" without its "(Clone)" and
// the tag "YMN" all miss.
TEST_F(EndGate, OtherContactsDoNothing)
{
    start(7, 3);
    for (const auto& [name, tag] : {std::pair{"Proig", "Untagged"}, std::pair{"Sphere", "Untagged"},
             std::pair{"ohranik", "slot"}, std::pair{"Finish", "YMN"}})
        reach(name, tag);
    EXPECT_TRUE(results().empty());
    EXPECT_EQ(hero->speedHero, 8.0f);
    EXPECT_EQ(gate->failLatch, 0);
}

TEST_F(EndGate, WithoutAFinishMenuNothingIsLatchedSavedOrReported)
{
    start(7, 3, false);
    reach("proig");
    EXPECT_EQ(hero->speedHero, 0.0f);  // the steps before the facade keep their effect
    EXPECT_EQ(gate->failLatch, 0);  // so the next deadly contact tries again
    reach("Finish", "ymn");
    // The counters are saved only after the facade has accepted the result, so its fault leaves
    // them as they were.
    EXPECT_EQ(world.store.read("levelScore"), 7);
    EXPECT_EQ(reports(), (std::vector<std::string>{"start Level 7"}));
    // One fault for each contact, which shows that the finish did get as far as the facade after
    // the failed attempt.
    EXPECT_EQ(world.engine.faultCount(), 2u);
}

}  // namespace
}  // namespace escort::test
