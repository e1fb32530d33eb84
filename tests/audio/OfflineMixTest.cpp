// A headless run heard without a sound card: `escort sim --mix` writes what a player would hear,
// as SDL's disk driver writes a window's, the same for the same seed and script, as long as the
// run, and one line when the file cannot be written.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/audio/Mixer.h"
#include "support/RunEscort.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;

std::vector<float> readMix(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<float> stereo;
    for (float s; in.read(reinterpret_cast<char*>(&s), sizeof s);) stereo.push_back(s);
    return stereo;
}

TEST(OfflineMix, ASimWritesTheMixOfItsRunTheSameForTheSameRun)
{
    const fs::path folder = freshFolder("offline-mix");
    std::ofstream(folder / "start.jsonl") << R"script({"t": 0.5, "tap": "Start"})script"
                                          << "\n";
    const auto sim = [&](const std::string& mix) {
        return runEscort(
            "sim --seconds 3 --input " + (folder / "start.jsonl").string() + " --mix " + (folder / mix).string());
    };
    const CommandResult first = sim("first.raw");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("mix: 3.0"), std::string::npos) << first.output;
    const std::vector<float> stereo = readMix(folder / "first.raw");
    // 180 frames of 1/60 s and the last one's sounds: 181 frames of 800 samples, left and right.
    EXPECT_EQ(stereo.size(), std::size_t(2 * 800 * 181));
    // Mean power over a stretch of seconds.
    const auto power = [&](double from, double to) {
        double sum = 0.0;
        const auto a = std::size_t(from * kSampleRate), b = std::size_t(to * kSampleRate);
        for (std::size_t f = a; f < b; ++f) sum += double(stereo[2 * f]) * stereo[2 * f];
        return sum / double(b - a);
    };
    for (std::size_t i = 0; i < stereo.size(); i += 2) {
        ASSERT_EQ(stereo[i], stereo[i + 1]);
        ASSERT_LE(std::abs(stereo[i]), Mixer::kCeiling);
    }
    EXPECT_GT(power(0.0, 0.5), 1e-5) << "the music from the first frame";
    EXPECT_GT(power(0.5, 0.7), 2.0 * power(2.0, 3.0)) << "the start tapped at half a second, over the music";

    const CommandResult again = sim("again.raw");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(readMix(folder / "again.raw"), stereo);

    const CommandResult nowhere = sim("no-such-folder/mix.raw");
    EXPECT_NE(nowhere.exitCode, 0);
    EXPECT_NE(nowhere.output.find("escort: cannot write the mix to "), std::string::npos) << nowhere.output;
    fs::remove_all(folder);
}

}  // namespace
}  // namespace escort::test
