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

#include "Spectrum.h"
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
        write("bang", R"({"voices": 16,
            "tones": [{"wave": "square", "pitch": 110, "length": 0.5, "envelope": {"release": 0}}]})");
        write("thud", R"({"voices": 1, "volume": -20, "tones": [{"pitch": 200, "length": 0.3}]})");
        write("thuds", R"({"voices": 4, "volume": -20, "tones": [{"pitch": 200, "length": 0.3}]})");
        write("sting", R"({"duck": 9, "group": "screen", "volume": -20, "tones": [{"pitch": 3000, "length": 0.5}]})");
        write("chime", R"({"group": "screen", "volume": -20, "tones": [{"pitch": 2000, "length": 0.5}]})");
        write("blip",
            R"({"voices": 16, "tones": [{"pitch": 1000, "length": 0.2, "envelope": {"attack": 0, "release": 0}}]})");
        write("climb", R"({"rise": {"semitones": 12, "top": 24}, "tones": [{"wave": "square", "pitch": 1450,
            "length": 0.25, "volume": -6, "envelope": {"attack": 0, "release": 0}}]})");
        write("hum", R"({"loop": true, "tempo": 60, "beats": 1, "volume": -12,
            "tones": [{"pitch": 100, "length": 1, "envelope": {"attack": 0, "release": 0}}]})");
        write("drone", R"({"loop": true, "tempo": 60, "beats": 1, "volume": -12,
            "tones": [{"wave": "triangle", "pitch": 150, "length": 1, "envelope": {"attack": 0, "release": 0}}]})");
        book_ = std::make_unique<SoundBook>(folder_);
        for (const char* name : {"bang", "blip", "hum", "drone", "climb", "thud", "thuds", "sting", "chime"})
            book_->get(name);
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
        ASSERT_EQ(made->pitches(i), bank_->pitches(i)) << "sound " << i;
        for (std::size_t p = 0; p < made->pitches(i); ++p) {
            const auto a = made->samples(i, p);
            const auto b = bank_->samples(i, p);
            EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << "sound " << i << " pitch " << p;
        }
        EXPECT_EQ(made->loops(i), bank_->loops(i)) << "sound " << i;
    }

    SoundBank stopped(recipes.size(), kSampleRate);
    EXPECT_FALSE(makeSounds(
        stopped, [&](std::size_t i) -> const SoundRecipe& { return recipes[i]; }, [] { return true; }));
    EXPECT_TRUE(stopped.samples(0).empty());
}

// The bank keeps 16-bit samples: every sound of the game, at every pitch it climbs through,
// within half a step of the one made, as loud by the measures `escort check` and docs/sound.md
// use; one made past full scale is held at it, not wrapped round to the other sign.
TEST(GameSounds, KeptAsSixteenBitSamplesEachIsTheSoundMadeWithinHalfAStep)
{
    SoundBook book(gameAssetsFolder() / "sounds");
    ASSERT_TRUE(book.readAll().empty());
    ASSERT_GT(book.size(), 0u);
    const SoundBank bank(book);
    for (std::size_t i = 0; i < book.size(); ++i) {
        ASSERT_EQ(bank.pitches(i), book.at(i).rise.pitches()) << book.at(i).name;
        for (std::size_t p = 0; p < bank.pitches(i); ++p) {
            const std::string name = book.at(i).name + " pitch " + std::to_string(p);
            const std::vector<float> made = renderSound(book.at(i), kSampleRate, p);
            const auto kept = bank.samples(i, p);
            ASSERT_EQ(kept.size(), made.size()) << name;
            std::vector<float> heard(kept.size());
            float worst = 0.0f;
            for (std::size_t s = 0; s < kept.size(); ++s) {
                heard[s] = float(kept[s]) * SoundBank::kSampleStep;
                worst = std::max(worst, std::abs(heard[s] - made[s]));
            }
            EXPECT_LE(worst, 0.5f * SoundBank::kSampleStep + 1e-7f) << name;
            EXPECT_NEAR(loudestStretch(heard, kSampleRate), loudestStretch(made, kSampleRate), 0.01f) << name;
            EXPECT_NEAR(peakDecibels(heard), peakDecibels(made), 0.01f) << name;
        }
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
    for (int i = 0; i < 40; ++i) mixer.start(index("bang"), 0);
    const std::vector<float> out = mixFor(mixer, 0.3);
    EXPECT_EQ(mixer.busiestVoices(), Mixer::kVoices);
    // The bang may have every voice: from the seventeenth on, its oldest gives way each time.
    EXPECT_EQ(mixer.gaveWay(), 40u - Mixer::kVoices);
    EXPECT_EQ(mixer.stolenVoices(), 0u);
    EXPECT_LE(mixer.loudestSample(), Mixer::kCeiling);
    EXPECT_GT(mixer.loudestSample(), 0.8f) << "sixteen full-scale squares are loud, held at the ceiling";
    for (const float s : out) ASSERT_LE(std::abs(s), Mixer::kCeiling);
    EXPECT_EQ(out[0], out[1]) << "the same on both sides";
}

TEST_F(SmallBank, ANewEffectBeyondTheVoicesTakesTheOldestOnesPlace)
{
    Mixer mixer(*bank_);
    mixer.start(index("bang"), 0);
    mixFor(mixer, 0.05);
    for (std::size_t i = 1; i < Mixer::kVoices; ++i) mixer.start(index("bang"), 0);
    mixFor(mixer, 0.05);
    mixer.start(index("blip"), 0);
    mixFor(mixer, 0.01);
    EXPECT_EQ(mixer.playingVoices(), Mixer::kVoices);
    EXPECT_EQ(mixer.stolenVoices(), 1u);
    // The first bang made room: at 0.45 s the blip is over and fifteen bangs play on, to 0.55 s.
    mixFor(mixer, 0.34);
    EXPECT_EQ(mixer.playingVoices(), Mixer::kVoices - 1);
    mixFor(mixer, 0.11);
    EXPECT_EQ(mixer.playingVoices(), 0u);
}

// Each step of a rising sound is made at its own pitch, not the first played faster: as long as
// the first, and nothing folded down under it, where a square played four times as fast would
// fold its partials past half the sample rate down into the hearing.
TEST_F(SmallBank, EachStepOfARisingEffectIsMadeAtItsPitchAsLongAsTheFirst)
{
    ASSERT_EQ(bank_->pitches(index("climb")), 3u);
    ASSERT_EQ(bank_->pitches(index("blip")), 1u);
    Mixer mixer(*bank_);
    mixer.start(index("climb"), 2);
    const std::vector<float> out = left(mixFor(mixer, 0.2));
    const std::span<const std::int16_t> made = bank_->samples(index("climb"), 2);
    ASSERT_EQ(made.size(), bank_->samples(index("climb"), 0).size());
    float worst = 0.0f;
    for (std::size_t i = Mixer::kLatency; i < out.size(); ++i)
        worst =
            std::max(worst, std::abs(out[i] - Mixer::kMasterGain * SoundBank::kSampleStep * made[i - Mixer::kLatency]));
    EXPECT_LT(worst, 1e-6f) << "the step's own samples, at the master gain, as late as the limiter looks ahead";
    EXPECT_EQ(mixer.playingVoices(), 1u) << "0.25 s of sound still playing at 0.2 s";

    const std::span<const float> steady(out.data() + 2400, 4800);
    const float fundamental = levelAt(steady, 5800.0, kSampleRate);
    EXPECT_GT(fundamental, -12.0f) << "two octaves up: 5800 Hz";
    // Played four times as fast instead, the square would fold a partial 21 dB under the note.
    EXPECT_LT(strongestBetween(steady, 100.0, 5500.0, kSampleRate), fundamental - 80.0f);

    mixer.start(index("climb"), 7);
    mixFor(mixer, 0.01);
    EXPECT_EQ(mixer.playingVoices(), 2u) << "a step past the top plays the top";
}

// Five of one sound within a fifth of a second, each in phase with the one before: a sound of
// one voice is heard no louder than once, each new one taking over from the last without a
// click; a sound of four stacks them.
TEST_F(SmallBank, ABurstOfOneSoundKeepsToItsOwnVoicesAndNeverStacksIntoARoar)
{
    const auto burst = [&](const char* name) {
        Mixer mixer(*bank_);
        std::vector<float> heard;
        for (int i = 0; i < 5; ++i) {
            mixer.start(index(name), 0);
            const std::vector<float> part = left(mixFor(mixer, 0.04));
            heard.insert(heard.end(), part.begin(), part.end());
        }
        const std::vector<float> rest = left(mixFor(mixer, 0.3));
        heard.insert(heard.end(), rest.begin(), rest.end());
        return std::pair{heard, mixer.gaveWay()};
    };
    Mixer alone(*bank_);
    alone.start(index("thud"), 0);
    const std::vector<float> once = left(mixFor(alone, 0.4));
    const auto [single, gaveWay] = burst("thud");
    EXPECT_EQ(gaveWay, 4u);
    // The one giving way fades out over a few milliseconds under the next: a little more, no more.
    EXPECT_LT(loudestStretch(single, kSampleRate), loudestStretch(once, kSampleRate) + 1.5f);
    float step = 0.0f, stepOnce = 0.0f;
    for (std::size_t i = 1; i < single.size(); ++i) step = std::max(step, std::abs(single[i] - single[i - 1]));
    for (std::size_t i = 1; i < once.size(); ++i) stepOnce = std::max(stepOnce, std::abs(once[i] - once[i - 1]));
    EXPECT_LT(step, 2.0f * stepOnce) << "no click as one gives way to the next";
    const auto [stacked, none] = burst("thuds");
    EXPECT_EQ(none, 1u) << "the fifth alone makes room";
    EXPECT_GT(loudestStretch(stacked, kSampleRate), loudestStretch(once, kSampleRate) + 6.0f);
}

TEST_F(SmallBank, AStingerDucksTheMusicWhileItPlaysAndTheMusicComesBackAfter)
{
    Mixer mixer(*bank_);
    mixer.loop(index("hum"));
    mixFor(mixer, 1.0);
    const float music = levelAt(left(mixFor(mixer, 0.2)), 100.0, kSampleRate);
    mixer.start(index("sting"), 0);
    mixFor(mixer, 0.1);
    const std::vector<float> under = left(mixFor(mixer, 0.2));
    EXPECT_NEAR(levelAt(under, 100.0, kSampleRate), music - 9.0f, 1.0f);
    EXPECT_NEAR(levelAt(under, 3000.0, kSampleRate), -20.0f + gainToDecibels(Mixer::kMasterGain), 0.5f)
        << "the stinger itself at its own level, through the master gain";
    mixFor(mixer, 1.5);
    EXPECT_NEAR(levelAt(left(mixFor(mixer, 0.2)), 100.0, kSampleRate), music, 0.2f) << "the music back";
}

// A menu comes over the level: the world's sounds fade out in a moment, the screen's and the
// music play on.
TEST_F(SmallBank, HushingTheWorldFadesItsSoundsAloneTheScreensAndTheMusicPlayOn)
{
    Mixer mixer(*bank_);
    mixer.loop(index("hum"));
    mixFor(mixer, 1.0);
    mixer.start(index("thud"), 0);
    mixer.start(index("chime"), 0);
    const std::vector<float> before = left(mixFor(mixer, 0.1));
    mixer.hushWorld();
    mixFor(mixer, 0.1);
    EXPECT_EQ(mixer.playingVoices(), 1u);
    const std::vector<float> after = left(mixFor(mixer, 0.1));
    EXPECT_GT(levelAt(before, 200.0, kSampleRate), -40.0f) << "the thud, before";
    EXPECT_LT(levelAt(after, 200.0, kSampleRate), -100.0f);
    EXPECT_NEAR(levelAt(after, 2000.0, kSampleRate), levelAt(before, 2000.0, kSampleRate), 0.5f);
    EXPECT_NEAR(levelAt(after, 100.0, kSampleRate), levelAt(before, 100.0, kSampleRate), 0.5f);
    mixer.start(index("thud"), 0);
    mixFor(mixer, 0.01);
    EXPECT_EQ(mixer.playingVoices(), 2u) << "the mixer plays what it is sent: the audio decides what is heard";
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
    const std::size_t from = std::size_t(0.7 * kSampleRate) - Mixer::kLatency;
    float worst = 0.0f;
    for (std::size_t i = 0; i < after.size(); ++i)
        worst = std::max(worst, std::abs(after[i] - Mixer::kMasterGain * SoundBank::kSampleStep * drone[from + i]));
    EXPECT_LT(worst, 1e-4f);
}

TEST_F(SmallBank, AHushFadesEverythingOutAtOnceMusicAndEffects)
{
    Mixer mixer(*bank_);
    mixer.loop(index("hum"));
    mixer.start(index("bang"), 0);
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
    for (int i = 0; i < 1000; ++i) mixer.start(index("blip"), 0);
    EXPECT_GT(mixer.droppedCommands(), 0u);
    mixFor(mixer, 0.01);
    EXPECT_EQ(mixer.playingVoices(), Mixer::kVoices);
    mixer.start(index("bang"), 0);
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
