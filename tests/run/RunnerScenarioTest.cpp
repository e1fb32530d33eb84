// Whole runs of cycle 3 (the first with a wall across the middle of the road) on the real
// runner scene, with a scripted finger: one won, one lost and retried. The scripts beside this
// file also run from the command line:
//   build/escort sim --scene runner --level 3 --seconds 16 --input tests/run/scripts/win_cycle3.jsonl --trace -
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/app/HeadlessRun.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/Collider.h"
#include "results/FINISH_MENU.h"
#include "run/MyHero.h"
#include "squad/BotScript.h"
#include "support/RunEscort.h"
#include "support/TraceReader.h"

namespace escort::test {
namespace {

using Json = nlohmann::json;

// Built from the path the compiler was given for this source, so the scripts folder has to stay
// beside it.
std::filesystem::path script(const std::string& name)
{
    return std::filesystem::path(__FILE__).parent_path() / "scripts" / name;
}

// Joins status and text with a space and keeps the trace's order, so a test can compare the whole
// sequence of a run at once.
std::vector<std::string> reports(const std::vector<Json>& lines)
{
    std::vector<std::string> out;
    for (const Json& l : only(lines, "analytics"))
        out.push_back(l["status"].get<std::string>() + " " + l["text"].get<std::string>());
    return out;
}

// The guards of the level, by what became of them.
struct Guards {
    // lost and spent are counted among taken, not beside it.
    int taken = 0, lost = 0, spent = 0;
};

// Works from the state the guards are left in, so call it after the run. A disabled collider marks
// a guard as taken in; of those, a disabled Animator means lost and a fired "dance" trigger means
// spent. Layout3 is fixed here and matches the counters that play() saves.
Guards guardsOf(Engine& engine)
{
    Guards g;
    visitTree(*engine.find("Layouts/Layout3"), Walk::Everything, [&](const SceneObject& o) {
        if (o.name() == "ohranik" && !o.component<BoxCollider>().isEnabled()) {
            ++g.taken;
            const Animator& a = o.component<Animator>();
            if (!a.enabled) ++g.lost;
            if (a.triggers().count("dance") > 0) ++g.spent;
        }
    });
    return g;
}

class RunnerScenario : public ::testing::Test {
protected:
    // Plays the named script to the end, then parses the trace once: lines is a snapshot, and
    // stepping run afterwards does not add to it.
    void play(const std::string& name, double seconds)
    {
        RunOptions options;
        options.scene = "runner";
        options.input = loadInputScript(script(name));
        options.trace = &trace;
        // Puts the hero's position in the trace as "watch" lines, which the lost run searches by
        // frame.
        options.watch = {"Hero"};
        options.saved = {{"levelScore", 3}, {"levelNumScore", 3}};
        run = std::make_unique<HeadlessRun>(options);
        run->runFor(seconds);
        lines = traceLines(trace.str());
    }
    // Declared before run and so destroyed after it, since the run is handed a pointer to this
    // stream.
    std::ostringstream trace;
    std::unique_ptr<HeadlessRun> run;
    std::vector<Json> lines;
};

TEST_F(RunnerScenario, AWonRunPaysTheGuardsSpentAndAdvancesTheCounters)
{
    play("win_cycle3.jsonl", 16.0);
    Engine& engine = run->engine();
    const Guards guards = guardsOf(engine);
    const BotScript& squad = engine.find("Hero/Squad")->component<BotScript>();
    EXPECT_GE(guards.taken, 8);
    EXPECT_GE(guards.lost, 1);
    EXPECT_GE(guards.spent, 1);
    // With 10 taken and 3 lost, 7 must have danced. A guard who was both lost and spent would
    // count twice and break the sum.
    EXPECT_EQ(guards.taken, guards.lost + guards.spent);  // everyone left at the finish counts
    EXPECT_EQ(squad.scoreFinal, guards.spent);
    EXPECT_EQ(squad.posBot, 0);

    const auto results = only(lines, "result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["completed"], true);
    EXPECT_EQ(results[0]["delay"], 1.0);
    EXPECT_EQ(results[0]["money"], guards.spent);
    // Money and multiplier are both the number of guards spent: 7 guards give 7 and 7.0.
    EXPECT_EQ(results[0]["multiplier"], double(guards.spent));
    // The whole list of writes is compared, so advancing twice, 4 and then 5, fails too.
    EXPECT_EQ(writesOf(lines, "levelScore"), (std::vector<int>{4}));
    EXPECT_EQ(writesOf(lines, "levelNumScore"), (std::vector<int>{4}));
    EXPECT_EQ(reports(lines), (std::vector<std::string>{"start Level 3", "complete Level 3"}));
    EXPECT_TRUE(only(lines, "fault").empty());

    const SceneObject& hero = *engine.find("Hero");
    EXPECT_EQ(hero.component<MyHero>().speedHero, 0.0f);
    EXPECT_NEAR(hero.position().z, 95.0f, 1.0f);  // stopped at the line
    ASSERT_TRUE(FINISH_MENU::me);
    EXPECT_EQ(FINISH_MENU::me->component<FINISH_MENU>().real_money, guards.spent);
}

TEST_F(RunnerScenario, ALostRunFailsOnceAndRetryReloadsWithTheCountersAsTheyWere)
{
    play("fail_cycle3.jsonl", 9.0);
    const auto results = only(lines, "result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["completed"], false);
    EXPECT_EQ(results[0]["money"], 0);
    // Failed where the first gate's wall shuts the middle of the road, the hero not having steered.
    const auto watched = only(lines, "watch");
    // The result line is matched to the hero's position by frame number, because by the end of the
    // run the retry has put him back at the start.
    const auto at =
        std::find_if(watched.begin(), watched.end(), [&](const Json& w) { return w["frame"] == results[0]["frame"]; });
    ASSERT_NE(at, watched.end());
    EXPECT_NEAR((*at)["position"][0].get<float>(), 0.0f, 0.01f);
    // 32 less 0.4 twice is 31.2, so a stop between about 30.9 and 31.5 passes.
    EXPECT_NEAR((*at)["position"][2].get<float>(), 32.0f - 0.4f - 0.4f, 0.3f);  // front faces meet
    // The second start comes from the retry, and still says 3 because losing advances nothing.
    EXPECT_EQ(reports(lines), (std::vector<std::string>{"start Level 3", "fail Level 3", "start Level 3"}));
    EXPECT_EQ(only(lines, "scene").size(), 2u);
    EXPECT_TRUE(writesOf(lines, "levelScore").empty());  // the counters stand as they were
    EXPECT_TRUE(writesOf(lines, "levelNumScore").empty());
    EXPECT_TRUE(only(lines, "fault").empty());

    // The level stands ready again, waiting for Start.
    Engine& engine = run->engine();
    EXPECT_EQ(run->store().read("levelScore"), 3);
    EXPECT_EQ(run->store().read("levelNumScore"), 3);
    EXPECT_EQ(engine.find("Hero")->position(), Vec3(0, 0, 0));
    // Game time stands still until Start, which is why the hero can be expected at exactly zero.
    EXPECT_EQ(engine.clock().scale(), 0.0f);
    EXPECT_EQ(engine.find("Hero/Squad")->component<BotScript>().posBot, 0);
}

TEST(RunnerScenarioCommandLine, BothRunsPlayFromTheCommandLine)
{
    struct Case {
        const char* script;
        const char* seconds;
        // Searched for as raw text, not parsed, so it depends on the trace's key order and on
        // there being no spaces.
        const char* result;
    };
    const auto folder = freshFolder("runner-scenarios");
    for (const Case c : {Case{"win_cycle3.jsonl", "16", R"("event":"result","completed":true)"},
             Case{"fail_cycle3.jsonl", "9", R"("event":"result","completed":false)"}}) {
        const auto traceFile = folder / (std::string(c.script) + ".trace");
        const CommandResult r = runEscort("sim --scene runner --level 3 --seconds " + std::string(c.seconds) +
            " --input " + script(c.script).string() + " --trace " + traceFile.string());
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::ifstream in(traceFile);
        // The extra parentheses keep this from being read as a function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(c.result), std::string::npos) << c.script;
        // The fault count is looked for in what the command prints, not in the trace file.
        EXPECT_NE(r.output.find("faults (missing references): 0"), std::string::npos) << r.output;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace escort::test
