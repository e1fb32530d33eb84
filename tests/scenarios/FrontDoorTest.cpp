// The command line as players and tools use it: `escort sim`, `escort store`, `escort check`.
#include <gtest/gtest.h>

#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

#include "support/RunEscort.h"
#include "support/TraceReader.h"

namespace escort::test {
namespace {

// Both runs share one data folder, so the second finds what the first saved.
TEST(FrontDoor, AFirstRunWritesTheDefaultsInOrderAndASecondRunWritesNone)
{
    const auto data = freshFolder("front-door");
    const auto first = runEscort("sim --scene runner --seconds 0.2 --data " + data.string() + " --trace -");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const auto lines = traceLines(first.output);
    const auto writes = writesIn(lines);
    // The test must stop here when there are fewer than four writes, since begin() + 4 below would
    // run past the end. Writes after the fourth are allowed.
    ASSERT_GE(writes.size(), 4u) << first.output;
    EXPECT_EQ(std::vector<TracedWrite>(writes.begin(), writes.begin() + 4),
        (std::vector<TracedWrite>{{"money", 0}, {"level", 1}, {"vibro", 1}, {"sound", 1}}));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), (nlohmann::json{{"frame", 0}, {"t", 0.0}, {"event", "scene"}, {"name", "runner"}}));

    const auto second = runEscort("sim --scene runner --seconds 0.2 --data " + data.string() + " --trace -");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    for (const char* key : {"money", "level", "vibro", "sound"})
        EXPECT_TRUE(writesOf(traceLines(second.output), key).empty()) << key;

    const auto store = runEscort("store --data " + data.string());
    EXPECT_NE(store.output.find("money: 0"), std::string::npos) << store.output;
    EXPECT_NE(store.output.find("sound: 1"), std::string::npos);
    std::filesystem::remove_all(data);
}

TEST(FrontDoor, TheSameSeedAndScriptGiveTheSameTrace)
{
    // The outputs are compared as text, so a wall-clock time or an unseeded random number anywhere
    // in the trace would fail this.
    const auto a = runEscort("sim --scene runner --seconds 1 --seed 5 --trace -");
    const auto b = runEscort("sim --scene runner --seconds 1 --seed 5 --trace -");
    ASSERT_EQ(a.exitCode, 0);
    EXPECT_EQ(a.output, b.output);
}

TEST(FrontDoor, CheckPassesOnTheAssetsAndBadInputGetsAClearErrorAndNonZeroExit)
{
    const auto check = runEscort("check");
    EXPECT_EQ(check.exitCode, 0) << check.output;

    const auto folder = freshFolder("bad-input");
    const auto broken = folder / "broken.json";
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the command reads it.
    std::ofstream(broken) << R"({"objects": [{"name": "A", "components": [{"type": "EASY", "speed": 1}]}]})";
    const auto failed = runEscort("check " + broken.string());
    EXPECT_NE(failed.exitCode, 0);
    EXPECT_NE(failed.output.find("broken.json: A: EASY.speed: unknown field"), std::string::npos) << failed.output;

    const auto script = folder / "input.jsonl";
    // The first line is valid and the second is not, so the expected "input.jsonl:2" shows that
    // lines are counted from 1.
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

const std::filesystem::path& sourceFolder()
{
    // Two steps up from the test data lead to the folder that holds the Makefile and tools. A
    // trailing slash in the macro would use up one step, as parent_path would drop only the slash.
    static const std::filesystem::path folder = std::filesystem::path(ESCORT_TEST_DATA).parent_path().parent_path();
    return folder;
}

// What `make play` would do, read without doing it: the game is built, and nothing else.
TEST(FrontDoor, MakePlayBuildsOnlyTheGame)
{
    const auto dry = runCommand("make -n -C " + sourceFolder().string() + " play BUILD_DIR=build-nowhere JOBS=3");
    ASSERT_EQ(dry.exitCode, 0) << dry.output;
    std::size_t builds = 0;
    for (const std::string& line : wholeLines(dry.output)) {
        // A search backwards from position 0 can match only there, so this tests for a prefix.
        if (line.rfind("cmake --build", 0) != 0) continue;
        ++builds;
        EXPECT_NE(line.find("--target escort"), std::string::npos) << line;
    }
    // With no build line at all the loop would check nothing and pass; the count catches that, and
    // a second build too.
    EXPECT_EQ(builds, 1u) << dry.output;
    EXPECT_NE(dry.output.find("build-nowhere/escort play"), std::string::npos) << dry.output;
}

// The set-up as root on a machine missing packages, with apt as chatty as it is (dpkg's
// progress on one line of thousands of columns): a line for the packages, then one for each
// package step; a failure shows what apt said, and stops.
TEST(FrontDoor, TheSetUpSaysOneLineForEachPackageStep)
{
    namespace fs = std::filesystem;
    const auto folder = freshFolder("set-up");
    const fs::path bin = folder / "bin";
    fs::create_directories(bin);
    // Puts a fake command in bin. Without the execute permission the shell could not run it. A
    // second call with the same name replaces the script, which the loop over the cases relies on.
    const auto tool = [&](const std::string& name, const std::string& body) {
        std::ofstream(bin / name) << "#!/bin/sh\n" << body;
        fs::permissions(bin / name, fs::perms::owner_all);
    };
    // The fake id reports user 0, which is root, and the fake dpkg-query fails whatever package it
    // is asked about.
    tool("id", "echo 0\n");
    tool("dpkg-query", "exit 1\n");
    // Twenty steps, 5% to 100%, are joined by carriage returns and not newlines, so each package's
    // progress is a single line of 542 characters, far over the 120 allowed below.
    std::string progress = "(Reading database ... ";
    for (int percent = 5; percent <= 100; percent += 5)
        progress += std::to_string(percent) + "%\r(Reading database ... ";
    std::string chatter;
    for (const char* p : {"cmake", "xauth"})
        chatter += std::string("echo 'Selecting previously unselected package ") + p + ".'\necho '" + progress +
            "'\necho 'Preparing to unpack .../" + p + "_1.0_amd64.deb ...'\necho 'Unpacking " + p + " (1.0) ...'\n";
    chatter += "echo 'Setting up cmake (1.0) ...'\necho 'Setting up xauth (1.0) ...'\n";
    struct Case {
        const char* what;
        std::string apt;  // the body of the fake apt-get, for `install`
        int exitCode;
        std::vector<std::string> lines;  // what the set-up says, from its second line on
    };
    // The chatter's "Selecting", "Preparing" and progress lines must not come through. In the
    // refused case apt's exit code 100 becomes the set-up's own 1, and what apt wrote to the error
    // stream must still be shown.
    const std::vector<Case> cases = {
        {"installed", chatter, 0,
            {"Unpacking cmake (1.0) ...", "Unpacking xauth (1.0) ...", "Setting up cmake (1.0) ...",
                "Setting up xauth (1.0) ..."}},
        {"refused", "echo 'E: Unable to locate package cmake' >&2\nexit 100\n", 1,
            {"The packages could not be installed; apt said:", "E: Unable to locate package cmake"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An update succeeds silently in both cases; any other first argument runs the body of the
        // case.
        tool("apt-get", "[ \"$1\" = update ] && exit 0\n" + c.apt);
        // With bin first in PATH the fakes are found before the real commands, while the rest of
        // PATH still serves whatever has no fake.
        const auto setUp =
            runCommand("PATH=" + bin.string() + ":$PATH " + (sourceFolder() / "tools" / "deps.sh").string());
        EXPECT_EQ(setUp.exitCode, c.exitCode) << setUp.output;
        // The names of the packages, indented under the first line, and then the steps.
        std::vector<std::string> said = wholeLines(setUp.output), names;
        for (const std::string& line : said) EXPECT_LE(line.size(), 120u) << line.substr(0, 100);
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said[0].rfind("Installing ", 0), 0u) << said[0];
        // Erasing moves the next line into place 1, so the index stays put. The size check ends
        // the loop when only the first line is left.
        while (said.size() > 1 && said[1].rfind("  ", 0) == 0) {
            names.push_back(said[1]);
            said.erase(said.begin() + 1);
        }
        EXPECT_FALSE(names.empty());
        EXPECT_EQ(names.front().rfind("  cmake ninja-build", 0), 0u) << names.front();
        // With the names taken out, the rest must match exactly: a step missing, repeated or out
        // of order fails.
        EXPECT_EQ(std::vector<std::string>(said.begin() + 1, said.end()), c.lines) << setUp.output;
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace escort::test
