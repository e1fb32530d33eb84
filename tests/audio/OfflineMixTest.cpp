// A headless run heard without a sound card: `escort sim --mix` writes what a player would hear,
// as SDL's disk driver writes a window's, the same for the same seed and script, as long as the
// run, and one line when the file cannot be written. Heard that way, a played level keeps its
// loudness and its order: the rewards the loudest.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <span>
#include <sstream>

#include "bot/AutoPlayer.h"
#include "engine/app/HeadlessRun.h"
#include "engine/audio/OfflineMix.h"
#include "support/RunEscort.h"
#include "support/TraceReader.h"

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

// A whole level as a player hears it: layout 10 won by the bot, with every hazard of the runner
// on its road, then the result screen and the coin shower. Play sits near its loudness, and the
// loudest moments are the rewards: no guard lost, alone or in a burst with a spinner's clank,
// is as loud as VICTORY or the shower.
TEST(OfflineMix, APlayedLevelSitsAtItsLoudnessAndItsRewardsAreItsLoudestMoments)
{
    std::ostringstream trace;
    RunOptions options;
    options.scene = "runner";
    options.seed = 4;
    options.trace = &trace;
    options.saved = {{"levelScore", 10}, {"levelNumScore", 10}};
    HeadlessRun run(options);
    bot::AutoPlayer bot;
    run.setBeforeFrame([&bot](HeadlessRun& r) { bot.beforeFrame(r); });
    std::ostringstream raw;
    {
        OfflineMix mix(run.engine().audio(), raw);
        while (run.time() < 21.0) {
            run.step();
            mix.advance(1.0 / options.fps);
        }
    }
    const std::string bytes = raw.str();
    std::vector<float> heard(bytes.size() / sizeof(float) / 2);
    for (std::size_t i = 0; i < heard.size(); ++i)
        std::memcpy(&heard[i], bytes.data() + 2 * i * sizeof(float), sizeof(float));
    const auto between = [&](double from, double to) {
        const auto a = std::min(heard.size(), std::size_t(std::max(from, 0.0) * kSampleRate));
        const auto b = std::min(heard.size(), std::size_t(to * kSampleRate));
        return std::span<const float>(heard).subspan(a, b - a);
    };
    const auto loudest = [&](double from, double to) { return loudestStretch(between(from, to), kSampleRate); };

    const std::span<const float> play = between(2.0, 10.0);
    const float playLoudness = loudestStretch(play, kSampleRate, float(play.size()) / kSampleRate);
    EXPECT_GT(playLoudness, -18.0f);
    EXPECT_LT(playLoudness, -14.0f);

    float losses = -180.0f;
    double victory = -1.0, firstCoin = -1.0, lastCoin = -1.0;
    int lost = 0;
    for (const auto& line : only(traceLines(trace.str()), "sound")) {
        const double t = line["t"];
        if (line["name"] == "guard_lost") {
            losses = std::max(losses, loudest(t - 0.1, t + 0.4));
            ++lost;
        }
        if (line["name"] == "victory" && victory < 0.0) victory = t;
        if (line["name"] == "coin_home") {
            if (firstCoin < 0.0) firstCoin = t;
            lastCoin = t;
        }
    }
    ASSERT_GT(lost, 3) << "the bot loses guards on this road";
    ASSERT_GT(victory, 0.0);
    ASSERT_GT(firstCoin, victory);
    EXPECT_GT(loudest(victory, victory + 2.0), losses + 0.5f) << "the fanfare and the count-up";
    EXPECT_GT(loudest(firstCoin, lastCoin + 0.2), losses + 2.0f) << "the coin shower";
}

}  // namespace
}  // namespace escort::test
