// The drawing side of the command line: `escort shot`, `escort sim --frames`, and `escort play`
// with and without a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/RunEscort.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;

// Width and height from a PNG's header; zeros when it is not a PNG.
std::pair<int, int> pngSize(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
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

    const auto nowhere = runEscort("shot --scene runner --at 0.1 --screen 90x160 -o /nonexistent-folder/x.png");
    EXPECT_NE(nowhere.exitCode, 0);
    EXPECT_NE(nowhere.output.find("cannot write /nonexistent-folder/x.png"), std::string::npos) << nowhere.output;
    fs::remove_all(folder);
}

TEST(DrawCommands, SimWritesAFrameAtTheStartAndOneEverySoOften)
{
    const auto folder = freshFolder("frames");
    const auto sim = runEscort("sim --scene runner --seconds 2 --every 0.5 --screen 108x192 --frames " + folder.string());
    ASSERT_EQ(sim.exitCode, 0) << sim.output;
    const auto files = pngsIn(folder);
    ASSERT_EQ(files.size(), 4u) << "at 0, 0.5, 1 and 1.5 s";
    EXPECT_EQ(files.front().filename(), "frame-0000.png");
    EXPECT_EQ(pngSize(files.back()), std::make_pair(108, 192));
    EXPECT_NE(sim.output.find("frames: 4 written to " + folder.string()), std::string::npos) << sim.output;
    fs::remove_all(folder);
}

TEST(DrawCommands, PlayWithoutADisplaySaysSoThenPlaysHeadlessWritesFramesAndSumsUp)
{
    withoutDisplay();
    const auto frames = freshFolder("play-frames");
    const auto data = freshFolder("play-data");
    const auto play = runEscort("play --scene runner --frames " + frames.string() + " --data " + data.string());
    EXPECT_EQ(play.exitCode, 0) << play.output;
    EXPECT_EQ(play.output.rfind("escort: no display here", 0), 0u) << play.output;
    EXPECT_NE(play.output.find("level 1 of 1: runner, played by the "), std::string::npos) << play.output;
    EXPECT_NE(play.output.find("saved state in " + data.string() + ": money="), std::string::npos) << play.output;
    EXPECT_NE(play.output.find("levelScore="), std::string::npos);
    const auto files = pngsIn(frames);
    ASSERT_GE(files.size(), 2u);
    EXPECT_EQ(files.front().filename(), "runner-01-start.png");
    EXPECT_NE(play.output.find("frames are in " + frames.string()), std::string::npos);

    const auto missing = runEscort("play --scene nowhere --frames " + frames.string() + " --data " + data.string());
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.output.find("nowhere: cannot be loaded"), std::string::npos) << missing.output;
    fs::remove_all(frames);
    fs::remove_all(data);
}

TEST(DrawCommands, PlayOpensAWindowOnADisplayAndClosesCleanly)
{
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run for a display";
    withoutDisplay();
    const auto data = freshFolder("window-data");
    const std::string command = "xvfb-run -a -s '-screen 0 800x1000x24' " + std::string(ESCORT_BINARY) +
                                " play --quit-after 1.5 --data " + data.string() + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_EQ(output.find("headless"), std::string::npos) << "it opened a window: " << output;
    const auto store = runEscort("store --data " + data.string());
    EXPECT_NE(store.output.find("levelScore: 1"), std::string::npos) << "the level started: " << store.output;
    fs::remove_all(data);
}

}  // namespace
}  // namespace escort::test
