// The drawing side of the command line: `escort shot`, `escort sim --frames`, and `escort play`
// with and without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "support/RunEscort.h"
#include "support/TraceReader.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;

// Width and height from a PNG's header; zeros when it is not a PNG.
std::pair<int, int> pngSize(const fs::path& file)
{
    // A PNG starts with eight signature bytes, then the header chunk's length and type in four
    // bytes each. Width and height follow at 16 and 20, so 24 bytes are all that is needed.
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // A missing or shorter file fails the read and ends here too.
    if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
    // PNG numbers have their highest byte first: 0, 0, 1, 14 is 256 + 14 = 270. The bytes are
    // unsigned, so one above 127 does not turn negative.
    const auto word = [&](int at) {
        return int(header[at]) << 24 | int(header[at + 1]) << 16 | int(header[at + 2]) << 8 | int(header[at + 3]);
    };
    return {word(16), word(20)};
}

std::vector<fs::path> pngsIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".png") files.push_back(entry.path());
    // A directory is listed in no set order. Sorting by name puts numbered frames in the order of
    // the run, which the tests' front() and back() rely on.
    std::sort(files.begin(), files.end());
    return files;
}

// `play` decides by the environment whether there is a display; these tests choose.
void withoutDisplay()
{
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
}

TEST(DrawCommands, ShotWritesOneFrameOfTheSizeAskedForAndSaysWhenItCannot)
{
    const auto folder = freshFolder("shot");
    const auto file = folder / "start.png";
    const auto shot = runEscort("shot --scene runner --at 0.5 --screen 270x480 -o " + file.string());
    ASSERT_EQ(shot.exitCode, 0) << shot.output;
    EXPECT_EQ(pngSize(file), std::make_pair(270, 480));

    // The folder does not exist, so the picture cannot be written; the command must fail and name
    // the path.
    const auto nowhere = runEscort("shot --scene runner --at 0.1 --screen 90x160 -o /nonexistent-folder/x.png");
    EXPECT_NE(nowhere.exitCode, 0);
    EXPECT_NE(nowhere.output.find("cannot write /nonexistent-folder/x.png"), std::string::npos) << nowhere.output;
    fs::remove_all(folder);
}

TEST(DrawCommands, SimWritesAFrameAtTheStartAndOneEverySoOften)
{
    const auto folder = freshFolder("frames");
    const auto sim =
        runEscort("sim --scene runner --seconds 2 --every 0.5 --screen 108x192 --frames " + folder.string());
    ASSERT_EQ(sim.exitCode, 0) << sim.output;
    const auto files = pngsIn(folder);
    // Two seconds at every half second give four frames, since the moment at 2 s, the end of the
    // run, gets none.
    ASSERT_EQ(files.size(), 4u) << "at 0, 0.5, 1 and 1.5 s";
    EXPECT_EQ(files.front().filename(), "frame-0000.png");
    EXPECT_EQ(pngSize(files.back()), std::make_pair(108, 192));
    EXPECT_NE(sim.output.find("frames: 4 written to " + folder.string()), std::string::npos) << sim.output;
    fs::remove_all(folder);
}

TEST(DrawCommands, PlayWithoutADisplaySaysSoThenPlaysHeadlessWritesFramesAndSumsUp)
{
    // The child inherits this process's environment, so the variables have to go before it starts.
    // They are not put back, and the second run below has no display either.
    withoutDisplay();
    const auto frames = freshFolder("play-frames");
    const auto data = freshFolder("play-data");
    const auto play = runEscort("play --scene runner --frames " + frames.string() + " --data " + data.string());
    EXPECT_EQ(play.exitCode, 0) << play.output;
    // rfind from position 0 only matches at the very start, so the notice must come before
    // anything else.
    EXPECT_EQ(play.output.rfind("escort: no display here", 0), 0u) << play.output;
    EXPECT_NE(play.output.find("level 1 of 1: runner, played by the "), std::string::npos) << play.output;
    EXPECT_NE(play.output.find("saved state in " + data.string() + ": money="), std::string::npos) << play.output;
    EXPECT_NE(play.output.find("levelScore="), std::string::npos);
    const auto files = pngsIn(frames);
    // How many frames there are depends on how the level goes, so only a lower bound is fixed.
    ASSERT_GE(files.size(), 2u);
    EXPECT_EQ(files.front().filename(), "runner-01-start.png");
    EXPECT_NE(play.output.find("frames are in " + frames.string()), std::string::npos);

    const auto missing = runEscort("play --scene nowhere --frames " + frames.string() + " --data " + data.string());
    EXPECT_EQ(missing.exitCode, 2);
    // The whole output is compared: a scene that cannot be opened stops the command before it even
    // says that there is no display.
    EXPECT_EQ(missing.output, "escort: scenes/nowhere.json: cannot open the file\n");
    fs::remove_all(frames);
    fs::remove_all(data);
}

// Plays the game in a window on a virtual display, its finger a script turned into the
// window's own mouse events, at frames of a fixed length; returns what it printed. Its sound goes
// to SDL's dummy device: mixed, never heard.
CommandResult playInAWindow(const std::string& arguments)
{
    // The inner quotes keep the screen's description one argument, and -a picks a free display
    // number. The arguments are added unquoted, so paths in them must not contain spaces.
    return runCommand("env SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 800x1000x24' " + std::string(ESCORT_BINARY) +
        " play " + arguments);
}

// A file that cannot be opened gives an empty text, so a missing trace shows up as failed
// expectations.
std::string fileText(const fs::path& file)
{
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs of the game in a real window. One folder per test holds the input script, the trace and the
// saved state, and is removed afterwards.
class WindowPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping leaves SetUp at once, and the test's body is not run.
        if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run for a display";
        // Any display of the machine's own is dropped, so the window opens on the virtual one that
        // xvfb-run sets up.
        withoutDisplay();
        folder_ = freshFolder("window-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path script(const std::string& text)
    {
        // The stream is a temporary, closed at the end of this statement, so the script is
        // complete on disk before the game gets its path.
        std::ofstream(folder_ / "input.jsonl") << text;
        return folder_ / "input.jsonl";
    }
    std::string common(double seconds)
    {
        // A fixed frame length and seed make the run repeatable, which the scripts need: their
        // taps come at set times.
        return "--data " + folder_.string() + " --trace " + (folder_ / "trace.jsonl").string() +
            " --fixed-fps 30 --seed 1 --quit-after " + std::to_string(seconds);
    }
    std::string trace() const { return fileText(folder_ / "trace.jsonl"); }

    fs::path folder_;
};

TEST_F(WindowPlay, TheRunnerGoesFromTheStartTapThroughTheResultScreenToTheNextLevel)
{
    // The finger is held from 1 s to 4 s, moving 25 pixels to the right and back. The tap at 17 s
    // has to find the result screen up, and quitting at 21 s leaves four seconds for the coins and
    // the next level.
    const auto input = script(R"script({"t": 0.5, "tap": "Start"}
{"t": 1.0, "press": [225, 600]}
{"t": 2.0, "move": [250, 600]}
{"t": 3.0, "move": [225, 600]}
{"t": 4.0, "release": true}
{"t": 17.0, "tap": "Continue(Clone)"}
)script");
    const auto play = playInAWindow(common(21) + " --input " + input.string());
    ASSERT_EQ(play.exitCode, 0) << play.output;
    EXPECT_EQ(play.output.find("headless"), std::string::npos) << "it opened a window: " << play.output;
    const auto lines = traceLines(trace());
    const auto results = only(lines, "result");
    ASSERT_EQ(results.size(), 1u) << trace().substr(0, 2000);
    EXPECT_EQ(results[0]["completed"], true);
    EXPECT_EQ(writesOf(lines, "level"), (std::vector<int>{1, 2}));
    EXPECT_EQ(writesOf(lines, "levelScore"), (std::vector<int>{1, 2}));
    // The next level loaded after the coins: a scene line after "level" went to 2.
    const auto advanced = std::find_if(lines.begin(), lines.end(),
        [](const auto& l) { return eventOf(l) == "store" && l["key"] == "level" && l["value"] == 2; });
    EXPECT_TRUE(std::any_of(advanced, lines.end(), [](const auto& l) { return eventOf(l) == "scene"; }))
        << "the next level loaded after the coins";
    // A separate process reads the save, which shows that the new level reached the disk.
    const auto store = runEscort("store --data " + folder_.string());
    EXPECT_NE(store.output.find("level: 2"), std::string::npos) << store.output;
}

TEST_F(WindowPlay, TheDomeGoesFromTheStartTapThroughItsDefeatToAnotherTry)
{
    // The script only taps and never steers, and the level is expected to be lost by 10.5 s, when
    // Retry is tapped.
    const auto input = script(R"script({"t": 0.5, "tap": "Start"}
{"t": 10.5, "tap": "Retry(Clone)"}
)script");
    const auto play = playInAWindow(common(11.5) + " --scene dome --input " + input.string());
    ASSERT_EQ(play.exitCode, 0) << play.output;
    EXPECT_EQ(play.output.find("can be tapped"), std::string::npos) << play.output;
    const auto lines = traceLines(trace());
    const auto failed = std::find_if(lines.begin(), lines.end(), [](const auto& l) { return eventOf(l) == "result"; });
    ASSERT_NE(failed, lines.end()) << trace().substr(0, 2000);
    EXPECT_EQ((*failed)["completed"], false);
    // The search starts at the result, so the scene line of the first load cannot count as the
    // retry.
    EXPECT_TRUE(std::any_of(failed, lines.end(), [](const auto& l) {
        return eventOf(l) == "scene" && l["name"] == "dome";
    })) << "retried";
}

}  // namespace
}  // namespace escort::test
