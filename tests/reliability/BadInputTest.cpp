// Broken input scripts and command-line values: a clear message naming what is wrong and a
// non-zero exit, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "Child.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;

// Runs the game as a child process on broken input and checks how it ended: by itself and not by a
// signal, with a non-zero exit code, and with a message that names the fault. One test writes each
// bad script to a file and expects its line number in the message; the other passes bad arguments
// directly. Both keep their files in this folder, whose name holds the process id so that test
// processes running at once do not share it, and remove it at their end.
fs::path scratch()
{
    const fs::path folder = fs::temp_directory_path() / ("escort-bad-input-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder;
}

// Lines count from 1, and comments and blank lines count too.
struct BadScript {
    const char* what;
    std::string text;
    int line;  // the line the message must name
};

TEST(BadInput, ABrokenInputScriptStopsTheRunNamingTheLine)
{
    const std::string good = "{\"t\": 0.2, \"tap\": \"Start\"}\n# a comment\n\n";
    // 1e300 still fits a double and 1e400 does not, so the two huge times fail in different ways.
    // The byte string gives its length, 7, because it holds a zero byte that would otherwise end
    // it early. The last three are well-formed lines that are wrong only for what the scene holds
    // at that time; the very last taps "Start" again at 0.4 after the good tap at 0.2.
    const std::vector<BadScript> scripts = {
        {"not JSON", good + "{\"t\": 1, \"tap\": \"Start\"\n", 4},
        {"a list", good + "[1, 2]\n", 4},
        {"no time", good + "{\"tap\": \"Start\"}\n", 4},
        {"a time as text", "{\"t\": \"1\", \"tap\": \"Start\"}\n", 1},
        {"a negative time", "{\"t\": -0.5, \"tap\": \"Start\"}\n", 1},
        {"a huge time", "{\"t\": 1e300, \"tap\": \"Start\"}\n", 1},
        {"a time beyond any number", "{\"t\": 1e400, \"tap\": \"Start\"}\n", 1},
        {"two actions", "{\"t\": 1, \"press\": [1, 1], \"release\": true}\n", 1},
        {"no action", "{\"t\": 1}\n", 1},
        {"an unknown action", good + "{\"t\": 1, \"jump\": true}\n", 4},
        {"a point of three numbers", "{\"t\": 1, \"press\": [1, 2, 3]}\n", 1},
        {"a point of text", "{\"t\": 1, \"move\": [\"left\", 2]}\n", 1},
        {"a point far off any screen", "{\"t\": 1, \"press\": [1e9, 10]}\n", 1},
        {"a point far off the other way", "{\"t\": 1, \"move\": [10, -1e12]}\n", 1},
        {"release false", "{\"t\": 1, \"release\": false}\n", 1},
        {"a tap at a number", "{\"t\": 1, \"tap\": 7}\n", 1},
        {"a tap at nothing", "{\"t\": 1, \"tap\": \"\"}\n", 1},
        {"bytes that are not text", good + std::string("\x01\xff\xfe{\0\x80}", 7) + "\n", 4},
        {"a line of a megabyte", std::string(1 << 20, '[') + "\n", 1},
        {"an unknown object to tap", good + "{\"t\": 1, \"tap\": \"Nobody\"}\n", 4},
        {"an object that cannot be tapped yet", "{\"t\": 0.5, \"tap\": \"Continue(Clone)\"}\n", 1},
        {"an object tapped twice, once too often", good + "{\"t\": 0.4, \"tap\": \"Start\"}\n", 4},
    };
    const fs::path folder = scratch();
    for (const BadScript& s : scripts) {
        SCOPED_TRACE(s.what);
        const fs::path file = folder / "script.jsonl";
        // The stream is a temporary, closed at the end of this statement, so the whole script is
        // on disk before the child starts. Opening it also empties the file of the script before.
        std::ofstream(file, std::ios::binary) << s.text;
        // Two seconds reach past t = 1, the latest time of the taps that are well-formed but find
        // nothing to tap.
        const Finished run =
            runToTheEnd({"sim", "--scene", "runner", "--seconds", "2", "--input", file.string()}, folder);
        // Checked apart from the exit code, so that a crash cannot pass for a refusal.
        EXPECT_EQ(run.ending.signal, 0);
        EXPECT_NE(run.ending.exitCode, 0);
        // A result of 0 from rfind with start 0 means the text begins with this prefix.
        EXPECT_EQ(run.err.rfind("escort: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(file.string() + ":" + std::to_string(s.line) + ": "), std::string::npos) << run.err;
        // One newline in all: the complaint is a single line with nothing else on the error
        // stream, even for the megabyte script.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    fs::remove_all(folder);
}

struct BadArguments {
    std::vector<std::string> args;
    std::string named;  // what the message must name
};

TEST(BadInput, BadCommandLineValuesAreRefusedWithAClearMessage)
{
    const fs::path folder = scratch();
    // Valid JSON with one key no scene knows, so the refusal has to come from reading the scene,
    // and must name both the object and the key.
    std::ofstream(folder / "not-a-scene.json") << "{\"objects\": [{\"name\": \"A\", \"colour\": 1}]}";
    // A pipe nobody writes: opened, it would wait for ever.
    const fs::path pipe = folder / "pipe.json";
    // mkfifo fails if the path already exists, so a pipe left in the folder has to go first.
    fs::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The numbers sit just past different limits: 3000000000 is over the largest 32-bit signed
    // integer, 2147483647, and 1e39 is over the largest float, about 3.4e38, yet fits a double.
    // /dev/zero never ends and the pipe never begins, so both must be refused before they are
    // read. The last case gives no arguments at all.
    const std::vector<BadArguments> cases = {
        {{"sim", "--fps", "0"}, "--fps"},
        {{"sim", "--fps", "-60"}, "--fps"},
        {{"sim", "--fps", "1000000"}, "--fps"},
        {{"sim", "--fps", "sixty"}, "--fps"},
        {{"sim", "--fps", "99999999999999999999"}, "--fps"},
        {{"sim", "--seconds", "-1"}, "--seconds"},
        {{"sim", "--seconds", "1e308"}, "--seconds"},
        {{"sim", "--seconds", "nan"}, "--seconds"},
        {{"sim", "--seconds", "inf"}, "--seconds"},
        {{"sim", "--seed", "-1"}, "--seed"},
        {{"sim", "--seed", "123456789012345678901234567890"}, "--seed"},
        {{"sim", "--screen", "0x0"}, "--screen"},
        {{"sim", "--screen", "1080"}, "--screen"},
        {{"sim", "--screen", "-1080x1920"}, "--screen"},
        {{"sim", "--screen", "99999999999x1920"}, "--screen"},
        {{"sim", "--screen", "1080x1920x3"}, "--screen"},
        {{"sim", "--scene", "nowhere"}, "nowhere"},
        {{"sim", "--scene", (folder / "not-a-scene.json").string()}, "A: colour: unknown key"},
        {{"sim", "--scene", folder.string()}, folder.string() + ": a folder, not a file"},
        {{"sim", "--scene", "/dev/zero"}, "/dev/zero: not a regular file"},
        {{"sim", "--scene", pipe.string()}, pipe.string() + ": not a regular file"},
        {{"sim", "--input", (folder / "none.jsonl").string()}, "--input"},
        {{"sim", "--input", folder.string()}, folder.string()},
        {{"sim", "--trace", (folder / "none" / "trace.jsonl").string()}, "trace"},
        {{"sim", "--complete", "1e400,1,4,4"}, "--complete"},
        {{"sim", "--complete", "nan,1,4,4"}, "--complete"},
        {{"sim", "--complete", "1,1,3000000000,4"}, "--complete"},
        {{"sim", "--complete", "1,1,-3000000000,4"}, "--complete"},
        {{"sim", "--complete", "1,1,4,1e39"}, "--complete"},
        {{"sim", "--complete", "1,-1e9,4,4"}, "--complete"},
        {{"sim", "--complete", ",,,"}, "--complete"},
        {{"sim", "--complete", ""}, "--complete"},
        {{"sim", "--fail", "1"}, "--fail"},
        {{"sim", "--fail", "99999999,0.1"}, "--fail"},
        {{"sim", "--fps"}, "--fps"},
        {{"sim", "--bogus", "1"}, "--bogus"},
        {{"check", (folder / "none.json").string()}, "none.json"},
        {{"check", "/dev/zero"}, "/dev/zero: not a regular file"},
        {{"check", pipe.string()}, pipe.string() + ": not a regular file"},
        {{"nonsense"}, "no command is called \"nonsense\""},
        {{}, "which command?"},
    };
    for (const BadArguments& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += " " + a;
        SCOPED_TRACE("escort" + shown);
        const Finished run = runToTheEnd(c.args, folder);
        EXPECT_EQ(run.ending.signal, 0);
        EXPECT_NE(run.ending.exitCode, 0);
        // The two streams are joined, so the message may come on either; the script test above
        // accepts only the error stream.
        EXPECT_NE((run.err + run.out).find(c.named), std::string::npos) << run.err << run.out;
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace escort::test
