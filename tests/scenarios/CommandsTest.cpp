// What the commands share: one set of run options for sim and shot, and one check of each kind
// of value wherever a command takes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/RunEscort.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Commands, SimAndShotGivenTheSameOptionsPlayTheSameRun)
{
    const auto folder = freshFolder("commands-same-run");
    const std::string options = " --scene runner --bot --seed 3 --fps 30 --screen 90x160";
    const auto sim = runEscort("sim" + options + " --seconds 1.1 --every 1 --frames " + (folder / "sim").string());
    ASSERT_EQ(sim.exitCode, 0) << sim.output;
    const auto shot = runEscort("shot" + options + " --at 1 -o " + (folder / "shot.png").string());
    ASSERT_EQ(shot.exitCode, 0) << shot.output;
    const std::string simFrame = bytesOf(folder / "sim" / "frame-0001.png");
    ASSERT_FALSE(simFrame.empty());
    EXPECT_EQ(simFrame, bytesOf(folder / "shot.png")) << "the frame at 1 s differs";
    fs::remove_all(folder);
}

// The version `escort --version` must say: the project's, from the top CMakeLists.txt.
std::string projectVersion()
{
    const std::string text = bytesOf(fs::path(ESCORT_TEST_DATA) / ".." / ".." / "CMakeLists.txt");
    const std::string::size_type at = text.find("project(escort VERSION ");
    if (at == std::string::npos) return "(no version in CMakeLists.txt)";
    const std::string::size_type from = at + std::string("project(escort VERSION ").size();
    return text.substr(from, text.find(' ', from) - from);
}

std::string firstLineOf(const std::string& output)
{
    return output.substr(0, output.find('\n'));
}

std::string replaced(std::string text, const std::string& word, const std::string& by)
{
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + by.size()))
        text.replace(at, word.size(), by);
    return text;
}

// What a newcomer types, right or wrong, against the exit code and the first line it prints:
// a mistake is said in one line that names it, and the exit code tells its kind (2 a bad command
// line, file, script or value; 1 something that could not be written). {dir} is a folder of
// fixtures: a file where a folder should be, a scene too crowded for the physics.
TEST(Commands, EachCommandLineGivesItsExitCodeAndFirstLine)
{
    const auto folder = freshFolder("commands-front-door");
    std::ofstream(folder / "a-file") << "not a folder\n";
    {
        std::ofstream crowded(folder / "crowded.json");
        crowded << "{\"objects\": [";
        for (int i = 0; i <= 16384; ++i)  // one more solid object than a world holds
            crowded << (i > 0 ? ", " : "") << "{\"name\": \"B" << i
                    << "\", \"components\": [{\"type\": \"BoxCollider\"}]}";
        crowded << "]}\n";
    }
    // A virtual display of its own, and SDL's silent sound device.
    const std::string inAWindow = "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 800x1000x24'";
    // A second of play a window recorded.
    const std::string oneSecond = std::string(ESCORT_TEST_DATA) + "/recordings/one-second.rec";
    const std::string commands = "The commands: sim, shot, balance, check, store, analytics, play, replay";
    const struct {
        std::string arguments;
        int exitCode;
        std::string firstLine;  // what the first line begins with
        std::string alsoSays = "";  // a later line holds this; empty: the first line is all
        std::string before = "exec";  // what the shell says before escort
    } cases[] = {
        {"plya", 2, "escort: no command is called \"plya\": did you mean play? " + commands},
        {"", 2, "escort: which command? " + commands},
        {"--bogus", 2, "escort: a command comes first, then its options (\"--bogus\" is none of escort's own). "},
        {"--version", 0, "escort " + projectVersion()},
        {"shot -o x.png --seed -1", 2, "escort shot: --seed: \"-1\" is not a whole number"},  // else 2^64 - 1
        {"play --headless --seed 123456789012345678901234567890", 2, "escort play: --seed: "},
        {"balance --seed -1", 2, "escort balance: --seed: \"-1\" is not a whole number"},
        {"shot -o x.png --at nan", 2, "escort shot: --at: \"nan\" is not a finite number"},  // a frame never reached
        {"sim --every nan", 2, "escort sim: --every: \"nan\" is not a finite number"},
        {"play --quit-after nan", 2, "escort play: --quit-after: \"nan\" is not a finite number"},
        // The same one line and exit code headless as in a window, and no summary of a game that
        // never ran.
        {"play --scene nosuchlevel", 2, "escort: scenes/nosuchlevel.json: cannot open the file", "", inAWindow},
        {"play --scene nosuchlevel", 2, "escort: scenes/nosuchlevel.json: cannot open the file"},
        {"play --headless --scene nosuchlevel", 2, "escort: scenes/nosuchlevel.json: cannot open the file"},
        {"store --data {dir}/a-file", 2, "escort: {dir}/a-file is not a folder: --data names the folder of the save"},
        {"analytics --data {dir}/a-file", 2, "escort: {dir}/a-file is not a folder"},
        {"sim --seconds 0.1 --data {dir}/a-file", 0,
            "escort: the data folder {dir}/a-file is a file, not a folder; the game plays without saving",
            "saved-state writes: 6"},
        {"play --headless --scene runner --data {dir}/a-file --frames {dir}/frames", 0,
            "escort: the data folder {dir}/a-file is a file, not a folder; the game plays without saving",
            "state at the end, not saved in {dir}/a-file (as said above): money=361 "},
        // The reward the result screen shows: 13 x 1.5 = 19.5, truncated.
        {"sim --seconds 2 --complete 0.5,0,13,1.5", 0, "escort: ran scene runner headless for 120 frames",
            "completed, reward 19 (money 13 x multiplier 1.5)"},
        {"sim --seconds 1 --trace /dev/full", 1,
            "escort: cannot write the trace to /dev/full (No space left on device)"},
        {"sim --bot --seconds 20 --trace {dir}/trace.jsonl", 1,
            "escort: cannot write the trace to {dir}/trace.jsonl (File too large); the game stopped after ", "",
            "ulimit -f 8; trap '' XFSZ; exec"},  // a trace file may grow to 4 KB
        {"replay " + oneSecond + " --trace /dev/full", 1,
            "escort: cannot write the trace to /dev/full (No space left on device)"},
        {"sim --input /dev/zero", 2, "escort sim: --input: \"/dev/zero\" is not a regular file"},
        {"shot -o x.png --input /dev/zero", 2, "escort shot: --input: \"/dev/zero\" is not a regular file"},
        {"replay /dev/zero", 2, "escort replay: file: \"/dev/zero\" is not a regular file"},
        {"shot -o x.png --replay /dev/zero --at 1", 2, "escort shot: --replay: \"/dev/zero\" is not a regular file"},
        {"sim --scene {dir}/crowded.json", 2,
            "escort: {dir}/crowded.json: physics: the world is full of solid objects"},
    };
    ::unsetenv("DISPLAY");  // play runs headless here whatever the machine has
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    for (const auto& c : cases) {
        const std::string arguments = replaced(c.arguments, "{dir}", folder.string());
        SCOPED_TRACE("escort " + arguments);
        const CommandResult run = runCommand(c.before + " " + ESCORT_BINARY + " " + arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_EQ(firstLineOf(run.output).rfind(replaced(c.firstLine, "{dir}", folder.string()), 0), 0u) << run.output;
        if (c.alsoSays.empty())
            EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line, then no more:\n" << run.output;
        else
            EXPECT_NE(run.output.find(replaced(c.alsoSays, "{dir}", folder.string())), std::string::npos) << run.output;
    }
    fs::remove_all(folder);
}

// Two headless plays at once never share their frames: each makes a folder of its own under
// the temporary folder and names it.
TEST(Commands, EachHeadlessPlayDrawsIntoAFolderOfItsOwn)
{
    const std::string play = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + ESCORT_BINARY +
        " play --headless --scene runner --data ";
    const auto data = freshFolder("commands-frames");
    const CommandResult both = runCommand(
        "(" + play + (data / "a").string() + " & " + play + (data / "b").string() + "; wait) | grep '^frames are in '");
    ASSERT_EQ(both.exitCode, 0) << both.output;
    ASSERT_EQ(std::count(both.output.begin(), both.output.end(), '\n'), 2) << both.output;
    const std::string first = firstLineOf(both.output);
    const std::string second = firstLineOf(both.output.substr(first.size() + 1));
    const std::string said = "frames are in ";
    for (const std::string& line : {first, second}) {
        const fs::path frames = line.substr(said.size());
        EXPECT_EQ(frames.parent_path(), fs::temp_directory_path()) << line;
        EXPECT_TRUE(fs::exists(frames / "runner-01-start.png")) << line;
    }
    EXPECT_NE(first, second);
    fs::remove_all(first.substr(said.size()));
    fs::remove_all(second.substr(said.size()));
    fs::remove_all(data);
}

TEST(Commands, AShotsScriptIsNamedInItsErrorsAsTheSimsIs)
{
    const auto folder = freshFolder("commands-script");
    const fs::path script = folder / "taps.jsonl";
    std::ofstream(script) << "{\"t\": 0.1, \"tap\": \"Nobody\"}\n";
    const std::vector<std::string> commands = {"sim --seconds 1", "shot --at 1 -o " + (folder / "x.png").string()};
    for (const std::string& command : commands) {
        const CommandResult run = runEscort(command + " --input " + script.string());
        EXPECT_EQ(run.exitCode, 2) << command;
        EXPECT_NE(run.output.find(script.string() + ":1: nothing named \"Nobody\""), std::string::npos)
            << command << "\n"
            << run.output;
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace escort::test
