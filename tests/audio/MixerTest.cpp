// The mixer rendered offline, as the audio device would drive it: a busy second of the game's
// own result screen (the coin shower over the music) is heard, never clips and keeps to its
// voices; effects beyond the voices take the oldest one's place; a loop fades into the next;
// the switch hushes everything at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/app/AssetsFolder.h"
#include "engine/app/HeadlessRun.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundMaker.h"
#include "results/EASY.h"
#include "support/RunEscort.h"
#include "support/TraceReader.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;

std::vector<float> mixFor(Mixer& mixer, double seconds)
{
    std::vector<float> stereo(2 * std::size_t(seconds * kSampleRate));
    mixer.mix(stereo);
    return stereo;
}

std::vector<float> left(const std::vector<float>& stereo)
{
    std::vector<float> out(stereo.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = stereo[2 * i];
    return out;
}

// A book of a few plain sounds, made into samples.
class SmallBank : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = freshFolder("mixer-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        write("bang", R"({"tones": [{"wave": "square", "pitch": 110, "length": 0.5, "envelope": {"release": 0}}]})");
        write("blip", R"({"tones": [{"pitch": 1000, "length": 0.2, "envelope": {"attack": 0, "release": 0}}]})");
        write("hum", R"({"loop": true, "tempo": 60, "beats": 1, "volume": -12,
            "tones": [{"pitch": 100, "length": 1, "envelope": {"attack": 0, "release": 0}}]})");
        write("drone", R"({"loop": true, "tempo": 60, "beats": 1, "volume": -12,
            "tones": [{"wave": "triangle", "pitch": 150, "length": 1, "envelope": {"attack": 0, "release": 0}}]})");
        book_ = std::make_unique<SoundBook>(folder_);
        for (const char* name : {"bang", "blip", "hum", "drone"}) book_->get(name);
        bank_ = std::make_unique<SoundBank>(*book_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    void write(const std::string& name, const std::string& text) { std::ofstream(folder_ / (name + ".json")) << text; }
    std::size_t index(const std::string& name) { return book_->get(name).index; }

    fs::path folder_;
    std::unique_ptr<SoundBook> book_;
    std::unique_ptr<SoundBank> bank_;
};

// A window makes its sounds away from its frames from recipes copied out of the book: the same
// samples as the book's own bank, handed over once, when all are made. A making stopped before
// it finishes, as when the window closes at once, says it is unfinished.
TEST_F(SmallBank, SoundsMadeAwayFromTheFramesMatchTheBooksAndAStoppedMakingSaysItIsUnfinished)
{
    std::vector<SoundRecipe> recipes;
    for (std::size_t i = 0; i < book_->size(); ++i) recipes.push_back(book_->at(i));
    SoundMaker maker(recipes);
    std::unique_ptr<SoundBank> made;
    // A frame a millisecond, for as long as ten seconds.
    for (int frame = 0; frame < 10000 && !made; ++frame) {
        maker.work();
        made = maker.takeMade();
        if (!made) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(made);
    EXPECT_FALSE(maker.takeMade());
    ASSERT_EQ(made->size(), bank_->size());
    for (std::size_t i = 0; i < made->size(); ++i) {
        const auto a = made->samples(i);
        const auto b = bank_->samples(i);
        EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << "sound " << i;
        EXPECT_EQ(made->loops(i), bank_->loops(i)) << "sound " << i;
    }

    SoundBank stopped(recipes.size(), kSampleRate);
    EXPECT_FALSE(makeSounds(
        stopped, [&](std::size_t i) -> const SoundRecipe& { return recipes[i]; }, [] { return true; }));
    EXPECT_TRUE(stopped.samples(0).empty());
}

// The bank keeps 16-bit samples: every sound of the game within half a step of the one made,
// as loud by the measures `escort check` and docs/sound.md use; one made past full scale is held
// at it, not wrapped round to the other sign.
TEST(GameSounds, KeptAsSixteenBitSamplesEachIsTheSoundMadeWithinHalfAStep)
{
    SoundBook book(gameAssetsFolder() / "sounds");
    ASSERT_TRUE(book.readAll().empty());
    ASSERT_GT(book.size(), 0u);
    const SoundBank bank(book);
    for (std::size_t i = 0; i < book.size(); ++i) {
        const std::vector<float> made = renderSound(book.at(i));
        const auto kept = bank.samples(i);
        ASSERT_EQ(kept.size(), made.size()) << book.at(i).name;
        std::vector<float> heard(kept.size());
        float worst = 0.0f;
        for (std::size_t s = 0; s < kept.size(); ++s) {
            heard[s] = float(kept[s]) * SoundBank::kSampleStep;
            worst = std::max(worst, std::abs(heard[s] - made[s]));
        }
        EXPECT_LE(worst, 0.5f * SoundBank::kSampleStep + 1e-7f) << book.at(i).name;
        EXPECT_NEAR(loudestStretch(heard, kSampleRate), loudestStretch(made, kSampleRate), 0.01f) << book.at(i).name;
        EXPECT_NEAR(peakDecibels(heard), peakDecibels(made), 0.01f) << book.at(i).name;
    }

    const auto folder = freshFolder("sixteen-bit");
    std::ofstream(folder / "loud.json")
        << R"({"volume": 6, "tones": [{"wave": "square", "pitch": 100, "length": 0.1, "envelope": {"attack": 0, "release": 0}}]})";
    SoundBook loud(folder);
    ASSERT_TRUE(loud.readAll().empty());
    const SoundBank held(loud);
    const auto samples = held.samples(0);
    EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), 32767);
    EXPECT_EQ(*std::min_element(samples.begin(), samples.end()), -32767);
    fs::remove_all(folder);
}

TEST_F(SmallBank, ManyLoudEffectsAtOnceKeepToTheVoicesAndNeverPassTheCeiling)
{
    Mixer mixer(*bank_);
    for (int i = 0; i < 40; ++i) mixer.start(index("bang"), 1.0f);
    const std::vector<float> out = mixFor(mixer, 0.3);
    EXPECT_EQ(mixer.busiestVoices(), Mixer::kVoices);
    EXPECT_EQ(mixer.stolenVoices(), 40u - Mixer::kVoices);
    EXPECT_LE(mixer.loudestSample(), Mixer::kCeiling);
    EXPECT_GT(mixer.loudestSample(), 0.8f) << "sixteen full-scale squares are loud, held at the ceiling";
    for (const float s : out) ASSERT_LE(std::abs(s), Mixer::kCeiling);
    EXPECT_EQ(out[0], out[1]) << "the same on both sides";
}

TEST_F(SmallBank, ANewEffectBeyondTheVoicesTakesTheOldestOnesPlace)
{
    Mixer mixer(*bank_);
    mixer.start(index("bang"), 1.0f);
    mixFor(mixer, 0.05);
    for (std::size_t i = 1; i < Mixer::kVoices; ++i) mixer.start(index("bang"), 1.0f);
    mixFor(mixer, 0.05);
    mixer.start(index("blip"), 1.0f);
    mixFor(mixer, 0.01);
    EXPECT_EQ(mixer.playingVoices(), Mixer::kVoices);
    EXPECT_EQ(mixer.stolenVoices(), 1u);
    // The first bang made room: at 0.45 s the blip is over and fifteen bangs play on, to 0.55 s.
    mixFor(mixer, 0.34);
    EXPECT_EQ(mixer.playingVoices(), Mixer::kVoices - 1);
    mixFor(mixer, 0.11);
    EXPECT_EQ(mixer.playingVoices(), 0u);
}

TEST_F(SmallBank, AFasterEffectPlaysHigherAndEndsSooner)
{
    Mixer mixer(*bank_);
    mixer.start(index("blip"), 2.0f);
    const std::vector<float> out = left(mixFor(mixer, 0.2));
    int crossings = 0;
    for (std::size_t i = 1; i < out.size() / 2; ++i)
        if (out[i - 1] < 0.0f && out[i] >= 0.0f) ++crossings;
    EXPECT_NEAR(crossings, 200, 3) << "2000 Hz over the first 0.1 s";
    EXPECT_EQ(mixer.playingVoices(), 0u) << "0.2 s of sound over in 0.1 s";
}

TEST_F(SmallBank, TheMusicFadesIntoTheNextLoopAndTheSameLoopGoesOnWhereItIs)
{
    Mixer mixer(*bank_);
    mixer.loop(index("hum"));
    mixFor(mixer, 1.0);
    mixer.loop(index("hum"));  // asked again: no new fade from silence
    const std::vector<float> on = left(mixFor(mixer, 0.1));
    EXPECT_NEAR(
        loudestStretch(on, kSampleRate, 0.05f), loudestStretch(left(mixFor(mixer, 0.1)), kSampleRate, 0.05f), 0.1f);

    mixer.loop(index("drone"));
    mixFor(mixer, 0.7);
    // Faded in, the hum gone: the mix is the drone alone, from its start, at the master gain.
    const std::vector<float> after = left(mixFor(mixer, 0.2));
    const std::span<const std::int16_t> drone = bank_->samples(index("drone"));
    const std::size_t from = std::size_t(0.7 * kSampleRate);
    float worst = 0.0f;
    for (std::size_t i = 0; i < after.size(); ++i)
        worst = std::max(worst, std::abs(after[i] - 0.7f * SoundBank::kSampleStep * drone[from + i]));
    EXPECT_LT(worst, 1e-4f);
}

TEST_F(SmallBank, AHushFadesEverythingOutAtOnceMusicAndEffects)
{
    Mixer mixer(*bank_);
    mixer.loop(index("hum"));
    mixer.start(index("bang"), 1.0f);
    mixFor(mixer, 0.2);
    mixer.hush();
    const std::vector<float> fading = left(mixFor(mixer, 0.02));
    EXPECT_EQ(mixer.playingVoices(), 0u);
    // No click: the first samples of the hush still carry the sound, the last none of it.
    EXPECT_GT(std::abs(fading[10]) + std::abs(fading[20]) + std::abs(fading[30]), 0.01f);
    EXPECT_EQ(loudestStretch(left(mixFor(mixer, 0.1)), kSampleRate), -180.0f);
}

TEST_F(SmallBank, WhatTheGameSendsFasterThanItIsMixedIsDroppedNotWaitedFor)
{
    Mixer mixer(*bank_);
    for (int i = 0; i < 1000; ++i) mixer.start(index("blip"), 1.0f);
    EXPECT_GT(mixer.droppedCommands(), 0u);
    mixFor(mixer, 0.01);
    EXPECT_EQ(mixer.playingVoices(), Mixer::kVoices);
    mixer.start(index("bang"), 1.0f);
    mixFor(mixer, 0.01);
    EXPECT_EQ(mixer.playingVoices(), Mixer::kVoices) << "the ring empties as it is mixed";
}

// The busiest second the game has: the coin shower over the result music, made from the real
// result screen frame by frame, as the device would take it.
TEST(MixedGame, TheCoinShowerIsHeardNeverClipsAndNoCoinCutsAnotherShort)
{
    std::ostringstream trace;
    RunOptions options;
    options.scene = "results";
    options.trace = &trace;
    std::istringstream script(R"script({"t": 4.5, "tap": "Continue(Clone)"})script");
    options.input = parseInputScript(script, "script");
    HeadlessRun run(options);
    run.at(1.0, [](HeadlessRun&) { EASY::Complete(1.0f, 37, 3.0f); });  // as the runner's finish does

    SoundBook& book = run.engine().audio().book();
    ASSERT_TRUE(book.readAll().empty());
    const SoundBank bank(book);
    Mixer mixer(bank);
    run.engine().audio().setOutput(&mixer);
    std::vector<float> heard;
    std::vector<float> frame(2 * kSampleRate / 60);
    // The press at 4.5 s; the coins spread for half a second, then fly home for another.
    while (run.time() < 6.6) {
        run.step();
        mixer.mix(frame);
        if (run.time() > 5.6) heard.insert(heard.end(), frame.begin(), frame.end());
    }
    run.engine().audio().setOutput(nullptr);

    int coins = 0;
    for (const auto& line : only(traceLines(trace.str()), "sound"))
        if (line["name"] == "coin_home" && line["t"].get<double>() > 5.6) ++coins;
    EXPECT_GE(coins, 10) << trace.str();
    EXPECT_GT(loudestStretch(left(heard), kSampleRate, 1.0f), -30.0f) << "a second that is heard";
    EXPECT_LE(mixer.loudestSample(), Mixer::kCeiling);
    EXPECT_EQ(mixer.stolenVoices(), 0u) << "the shower keeps within the voices";
    EXPECT_EQ(mixer.droppedCommands(), 0u);
}

}  // namespace
}  // namespace escort::test
