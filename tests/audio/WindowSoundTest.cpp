// The game in a window is heard: on a virtual display, with SDL's "disk" audio driver standing
// in for the sound card, what the mixer sends the device is written to a file, in real time, and
// read back here. --mute opens no device at all, and a machine with no sound says so in one
// line and plays on silent; the trace tells what would be heard either way.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/audio/Mixer.h"
#include "support/RunEscort.h"
#include "support/TraceReader.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;

class WindowSound : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifdef __SANITIZE_ADDRESS__
        GTEST_SKIP() << "a window under the sanitizers runs the GL drivers' own code, which is not ours to check";
#endif
        if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run for a display";
        folder_ =
            freshFolder("window-sound-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::ofstream(folder_ / "input.jsonl") << R"script({"t": 0.5, "tap": "Start"})script"
                                               << "\n";
    }
    void TearDown() override
    {
        fs::remove_all(folder_);
    }

    // Plays four seconds of the runner in real time: the device's thread takes samples as a card
    // would, so frames of a fixed length would run ahead of it.
    CommandResult play(const std::string& driver, const std::string& more = "")
    {
        return runCommand("env SDL_AUDIODRIVER=" + driver + " SDL_DISKAUDIOFILE=" + (folder_ / "mix.raw").string() +
            " xvfb-run -a -s '-screen 0 800x1000x24' " + ESCORT_BINARY + " play --data " + folder_.string() +
            " --trace " + (folder_ / "trace.jsonl").string() + " --input " + (folder_ / "input.jsonl").string() +
            " --seed 1 --quit-after 4 " + more);
    }

    std::vector<nlohmann::json> sounds() const
    {
        std::ifstream in(folder_ / "trace.jsonl");
        return only(traceLines({std::istreambuf_iterator<char>(in), {}}), "sound");
    }

    fs::path folder_;
};

TEST_F(WindowSound, WhatTheWindowPlaysIsHeardAsTheMixerMadeIt)
{
    const CommandResult run = play("disk");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(fs::exists(folder_ / "mix.raw")) << run.output;
    // 32-bit float, left and right, 48000 a second.
    std::ifstream in(folder_ / "mix.raw", std::ios::binary);
    std::vector<float> stereo;
    for (float s; in.read(reinterpret_cast<char*>(&s), sizeof s);) stereo.push_back(s);
    const double seconds = double(stereo.size()) / 2 / 48000;
    EXPECT_GT(seconds, 3.0) << "the device took samples for as long as the window played";
    EXPECT_LT(seconds, 8.0);
    double sum = 0.0;
    float peak = 0.0f;
    bool sidesAlike = true;
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
        sum += double(stereo[i]) * stereo[i];
        peak = std::max(peak, std::abs(stereo[i]));
        sidesAlike &= stereo[i] == stereo[i + 1];
    }
    const double loudness = 10.0 * std::log10(sum / double(stereo.size() / 2) + 1e-30);
    EXPECT_GT(loudness, -40.0) << "the music and the start are heard";
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, Mixer::kCeiling) << "never clipping";
    EXPECT_TRUE(sidesAlike);
    const auto heard = sounds();
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[0]["name"], "play_loop");
    EXPECT_EQ(heard[1]["name"], "start");
}

TEST_F(WindowSound, MutedOrWithNoSoundTheWindowPlaysOnSilentAndTheTraceStillTells)
{
    const CommandResult muted = play("disk", "--mute");
    ASSERT_EQ(muted.exitCode, 0) << muted.output;
    EXPECT_FALSE(fs::exists(folder_ / "mix.raw")) << "muted: no device opened at all";
    EXPECT_GE(sounds().size(), 2u);

    const CommandResult none = play("nosuchcard");
    ASSERT_EQ(none.exitCode, 0) << none.output;
    EXPECT_NE(none.output.find("escort: no sound here ("), std::string::npos) << none.output;
    EXPECT_NE(none.output.find("): the game plays on silent\n"), std::string::npos) << none.output;
    // One line of ours, and nothing of the sound libraries' own.
    std::istringstream lines(none.output);
    int ours = 0;
    for (std::string line; std::getline(lines, line);) {
        ours += line.rfind("escort:", 0) == 0;
        EXPECT_EQ(line.find("ALSA"), std::string::npos) << line;
    }
    EXPECT_EQ(ours, 1) << none.output;
    EXPECT_GE(sounds().size(), 2u);
}

}  // namespace
}  // namespace escort::test
