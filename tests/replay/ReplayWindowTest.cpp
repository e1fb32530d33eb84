// A play in a real window, its frames as long as the clock makes them, replays headless with
// the trace the window wrote, byte for byte; a crashed play keeps its recording and says where.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

#include "engine/app/Recording.h"
#include "support/RunEscort.h"
#include "support/TestFolder.h"
#include "support/TraceReader.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<fs::path> recordingsIn(const fs::path& data)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(data / "recordings", ec)) files.push_back(entry.path());
    return files;
}

class ReplayWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run for a display";
        folder_ = folderOfThisTest("replay");
        std::ofstream(folder_ / "input.jsonl") << R"script({"t": 0.5, "tap": "Start"}
{"t": 1.0, "press": [225, 600]}
{"t": 2.0, "move": [260, 600]}
{"t": 3.0, "move": [190, 610]}
{"t": 4.5, "move": [225, 600]}
{"t": 6.0, "release": true}
)script";
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The game in a window on a virtual display, paced by the wall clock: no two runs' frames
    // are the same lengths.
    std::string play(const std::string& then = "") const
    {
        return "env SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 800x1000x24' sh -c '" + std::string(ESCORT_BINARY) +
            " play --data " + (folder_ / "data").string() + " --trace " + (folder_ / "window.jsonl").string() +
            " --input " + (folder_ / "input.jsonl").string() + " --seed 5 --mute " + then + "'";
    }

    fs::path folder_;
};

TEST_F(ReplayWindow, APlayInTheWindowReplaysHeadlessWithTheSameTraceByteForByte)
{
    const auto played = runCommand(play("--quit-after 9"));
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const auto recordings = recordingsIn(folder_ / "data");
    ASSERT_EQ(recordings.size(), 1u) << played.output;
    const Recording recording = readRecording(recordings[0]);
    EXPECT_TRUE(recording.ended);
    EXPECT_EQ(recording.start.seed, 5u);
    std::set<std::int64_t> lengths;
    for (const PlayedFrame& frame : recording.frames) lengths.insert(frame.ticks);
    EXPECT_GT(lengths.size(), 1u) << "the window's frames all lasted as long: nothing proves they replay";
    // Nine seconds of the wall clock; on a busy machine a stalled frame counts as an ordinary one.
    EXPECT_GT(recording.seconds(), 4.0);
    EXPECT_LT(recording.seconds(), 9.5);

    const std::string window = fileText(folder_ / "window.jsonl");
    const auto lines = traceLines(window);
    ASSERT_GT(countEvents(lines, "store"), 0u) << "the play did something: " << window.substr(0, 500);
    const auto replayed =
        runEscort("replay " + recordings[0].string() + " --trace " + (folder_ / "replay.jsonl").string());
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("replayed " + std::to_string(recording.frames.size()) + " of "), std::string::npos)
        << replayed.output;
    EXPECT_TRUE(fileText(folder_ / "replay.jsonl") == window) << "the replay's trace differs from the window's";

    // Stopped at a moment: the trace up to there, and a picture of it.
    const auto part = runEscort("replay " + recordings[0].string() + " --until 4 --trace -");
    ASSERT_EQ(part.exitCode, 0) << part.output;
    const auto partLines = wholeLines(part.output);
    const auto allLines = wholeLines(window);
    ASSERT_GT(partLines.size(), 1u);
    ASSERT_LE(partLines.size() - 1, allLines.size());
    for (std::size_t i = 0; i + 1 < partLines.size(); ++i) {
        EXPECT_EQ(partLines[i], allLines[i]) << "line " << i;
        EXPECT_LT(nlohmann::json::parse(partLines[i])["t"].get<double>(), 4.0) << partLines[i];
    }
    EXPECT_EQ(partLines.back().rfind("escort: replayed ", 0), 0u) << partLines.back();
    EXPECT_EQ(partLines.back().find("replayed " + std::to_string(recording.frames.size()) + " of"), std::string::npos)
        << "it stopped at 4 s, not at the end: " << partLines.back();
    // Watched in a window, at its own pace: the same play again.
    const auto watched = runCommand("env SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 800x1000x24' " +
        std::string(ESCORT_BINARY) + " replay " + recordings[0].string() + " --window --mute --until 4 --trace " +
        (folder_ / "watched.jsonl").string());
    ASSERT_EQ(watched.exitCode, 0) << watched.output;
    EXPECT_EQ(wholeLines(fileText(folder_ / "watched.jsonl")),
        std::vector<std::string>(partLines.begin(), partLines.end() - 1));

    const auto shot =
        runEscort("shot --replay " + recordings[0].string() + " --at 4 -o " + (folder_ / "at4.png").string());
    EXPECT_EQ(shot.exitCode, 0) << shot.output;
    EXPECT_GT(fs::file_size(folder_ / "at4.png"), 1000u);
    const auto late =
        runEscort("shot --replay " + recordings[0].string() + " --at 60 -o " + (folder_ / "x.png").string());
    EXPECT_NE(late.exitCode, 0);
    EXPECT_NE(late.output.find("the recording ends at"), std::string::npos) << late.output;
}

TEST_F(ReplayWindow, ACrashedPlayKeepsItsRecordingUpToItsLastFrameAndSaysWhereItIs)
{
    // The game dies of a bad memory access three seconds after its first frame (a window is slow
    // to open on a busy machine or under the sanitizers: its trace's first line says it is up).
    // Ten plays were kept apart before it: the oldest goes, and ten stay.
    fs::create_directories(folder_ / "data" / "recordings");
    for (int i = 0; i < 10; ++i)
        std::ofstream(folder_ / "data" / "recordings" / ("play-20000101-00000" + std::to_string(i) + "-1-kept.rec"));
    const std::string trace = (folder_ / "window.jsonl").string();
    const auto crashed = runCommand(play("--quit-after 60 & game=$!; n=0; while [ $n -lt 300 ] && [ ! -s " + trace +
        " ]; do sleep 0.1; n=$((n+1)); done; sleep 3; kill -SEGV $game; wait $game"));
    auto recordings = recordingsIn(folder_ / "data");
    std::sort(recordings.begin(), recordings.end());
    ASSERT_EQ(recordings.size(), 10u) << crashed.output;
    EXPECT_EQ(recordings.front().filename(), "play-20000101-000001-1-kept.rec");
    const fs::path crashedPlay = recordings.back();
    EXPECT_TRUE(crashedPlay.stem().string().ends_with("-kept")) << crashedPlay;
    EXPECT_NE(
        crashed.output.find("the game crashed; its play up to the last frame is recorded in " + crashedPlay.string()),
        std::string::npos)
        << crashed.output;
    const Recording recording = readRecording(crashedPlay);
    EXPECT_FALSE(recording.ended);
    EXPECT_GT(recording.seconds(), 1.0);
    const auto replayed = runEscort("replay " + crashedPlay.string());
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("it was never ended"), std::string::npos) << replayed.output;
}

}  // namespace
}  // namespace escort::test
