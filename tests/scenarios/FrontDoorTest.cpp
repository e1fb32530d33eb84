// The command line as players and tools use it: `escort sim`, `escort store`, `escort check`.
#include <gtest/gtest.h>

#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

#include "support/RunEscort.h"
#include "support/TraceReader.h"

namespace escort::test {
namespace {

TEST(FrontDoor, AFirstRunWritesTheDefaultsInOrderAndASecondRunWritesNone)
{
    // Both runs share this one folder: the first finds it empty, the second finds what the first
    // stored.
    const auto data = freshFolder("front-door");
    const auto first = runEscort("sim --scene runner --seconds 0.2 --data " + data.string() + " --trace -");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const auto lines = traceLines(first.output);
    const auto writes = writesIn(lines);
    // The comparison below takes four elements from the start, so a shorter list has to stop the
    // test here rather than be read past its end.
    ASSERT_GE(writes.size(), 4u) << first.output;
    // Order counts as well as values; writes after the fourth are left open.
    EXPECT_EQ(std::vector<TracedWrite>(writes.begin(), writes.begin() + 4),
        (std::vector<TracedWrite>{{"money", 0}, {"level", 1}, {"vibro", 1}, {"sound", 1}}));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), (nlohmann::json{{"frame", 0}, {"t", 0.0}, {"event", "scene"}, {"name", "runner"}}));

    const auto second = runEscort("sim --scene runner --seconds 0.2 --data " + data.string() + " --trace -");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    // Checked key by key, so a write of some other key in the second run does not fail the test.
    for (const char* key : {"money", "level", "vibro", "sound"})
        EXPECT_TRUE(writesOf(traceLines(second.output), key).empty()) << key;

    // A separate process reads the values back, which shows that they reached the folder and not
    // just the trace.
    const auto store = runEscort("store --data " + data.string());
    EXPECT_NE(store.output.find("money: 0"), std::string::npos) << store.output;
    EXPECT_NE(store.output.find("sound: 1"), std::string::npos);
    std::filesystem::remove_all(data);
}

TEST(FrontDoor, TheSameSeedAndScriptGiveTheSameTrace)
{
    const auto a = runEscort("sim --scene runner --seconds 1 --seed 5 --trace -");
    const auto b = runEscort("sim --scene runner --seconds 1 --seed 5 --trace -");
    // Two runs failing with the same message would also compare equal, so success is required
    // first.
    ASSERT_EQ(a.exitCode, 0);
    EXPECT_EQ(a.output, b.output);
}

TEST(FrontDoor, CheckPassesOnTheAssetsAndBadInputGetsAClearErrorAndNonZeroExit)
{
    const auto check = runEscort("check");
    EXPECT_EQ(check.exitCode, 0) << check.output;

    const auto folder = freshFolder("bad-input");
    const auto broken = folder / "broken.json";
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // command opens it.
    std::ofstream(broken) << R"({"objects": [{"name": "A", "components": [{"type": "EASY", "speed": 1}]}]})";
    const auto failed = runEscort("check " + broken.string());
    EXPECT_NE(failed.exitCode, 0);
    EXPECT_NE(failed.output.find("broken.json: A: EASY.speed: unknown field"), std::string::npos) << failed.output;

    const auto script = folder / "input.jsonl";
    std::ofstream(script) << "{\"t\": 0.1, \"press\": [1, 2]}\n{\"t\": -1, \"release\": true}\n";
    const auto badScript = runEscort("sim --seconds 0.1 --input " + script.string());
    EXPECT_NE(badScript.exitCode, 0);
    EXPECT_NE(badScript.output.find("input.jsonl:2: the time must be"), std::string::npos) << badScript.output;

    const auto badScreen = runEscort("sim --seconds 0.1 --screen 10xlots");
    EXPECT_NE(badScreen.exitCode, 0);
    const auto badScene = runEscort("sim --scene nowhere");
    EXPECT_NE(badScene.exitCode, 0);
    EXPECT_NE(badScene.output.find("nowhere.json: cannot open the file"), std::string::npos) << badScene.output;
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace escort::test
