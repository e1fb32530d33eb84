// Recipes made into samples: the same recipe gives the same samples whatever else was made
// before it, a tone sounds at its pitch and dies away at the end of its release, and a loop's
// notes that run past its end carry on at its start.
#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "Spectrum.h"
#include "engine/audio/SoundBook.h"
#include "engine/audio/Synth.h"

namespace escort::test {
namespace {

SoundRecipe read(const std::string& text, const std::string& name = "test")
{
    return readSoundRecipe(nlohmann::json::parse(text), name);
}

// How often a wave crosses zero upwards in a stretch of samples, a second: its pitch.
double crossingsPerSecond(std::span<const float> samples)
{
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) ++crossings;
    return crossings / (double(samples.size()) / kSampleRate);
}

std::span<const float> stretch(const std::vector<float>& s, double from, double to)
{
    const auto a = std::size_t(from * kSampleRate), b = std::size_t(to * kSampleRate);
    return std::span<const float>(s).subspan(a, b - a);
}

TEST(Synth, TheSameRecipeMakesTheSameSamplesWhateverWasMadeBefore)
{
    // Every wave, noise of both kinds, glides and filters: everything that could hold state.
    const std::string text = R"({"tones": [
        {"wave": "noise", "length": 0.1, "lowpass": [4000, 300]},
        {"wave": "noise", "pitch": 900, "length": 0.1, "highpass": 500},
        {"wave": "square", "duty": 0.3, "pitch": ["C4", "C6"], "length": 0.1},
        {"wave": "saw", "pitch": 220, "at": 0.05, "length": 0.1},
        {"wave": "triangle", "pitch": 330, "length": 0.1},
        {"wave": "sine", "pitch": [880, 110], "length": 0.1}]})";
    const std::vector<float> first = renderSound(read(text, "shower"));
    renderSound(read(R"({"tones": [{"wave": "noise", "length": 0.5}]})", "other"));
    const std::vector<float> again = renderSound(read(text, "shower"));
    ASSERT_EQ(first.size(), again.size());
    EXPECT_EQ(first, again);
    // Noise is seeded by the name: another sound of the same make is not a copy.
    EXPECT_NE(renderSound(read(text, "rain")), first);
}

TEST(Synth, ATonePlaysAtItsPitchGlidesToItsEndAndWavers)
{
    const std::vector<float> steady = renderSound(read(R"({"tones": [{"pitch": "A4", "length": 1.0}]})"));
    EXPECT_NEAR(crossingsPerSecond(stretch(steady, 0.1, 0.9)), 440.0, 3.0);
    const std::vector<float> square =
        renderSound(read(R"({"tones": [{"wave": "square", "pitch": 200, "length": 1.0}]})"));
    EXPECT_NEAR(crossingsPerSecond(stretch(square, 0.1, 0.9)), 200.0, 3.0);

    // Two octaves up over one second, evenly in notes: an octave up at the half.
    const std::vector<float> glide = renderSound(read(R"({"tones": [{"pitch": [200, 800], "length": 1.0}]})"));
    EXPECT_NEAR(crossingsPerSecond(stretch(glide, 0.45, 0.55)), 400.0, 12.0);
    EXPECT_NEAR(crossingsPerSecond(stretch(glide, 0.9, 1.0)), 760.0, 40.0);

    // Twice a second two semitones either way: up at an eighth of a second, down at three.
    const std::vector<float> vibrato =
        renderSound(read(R"({"tones": [{"pitch": 1000, "length": 1.0, "vibrato": {"rate": 2, "depth": 2}}]})"));
    EXPECT_NEAR(crossingsPerSecond(stretch(vibrato, 0.1, 0.15)), 1122.0, 20.0);
    EXPECT_NEAR(crossingsPerSecond(stretch(vibrato, 0.35, 0.4)), 891.0, 20.0);
}

TEST(Synth, TheEnvelopeRisesHoldsAndDiesAwayAtTheEndOfTheRelease)
{
    const SoundRecipe r = read(R"({"volume": -6, "tones": [{"pitch": 1000, "length": 0.2,
        "envelope": {"attack": 0.05, "decay": 0.05, "sustain": 0.5, "release": 0.1}}]})");
    const std::vector<float> s = renderSound(r);
    EXPECT_EQ(s.size(), std::size_t(0.3 * kSampleRate));
    const auto loudness = [&](double from, double to) {
        return loudestStretch(stretch(s, from, to), kSampleRate, 0.01f);
    };
    const float rising = loudness(0.0, 0.02), full = loudness(0.045, 0.055), held = loudness(0.15, 0.19);
    EXPECT_LT(rising, full - 6.0f);
    // A sine at -6 dB is -9 dB of full scale measured as its root mean square; held at half.
    EXPECT_NEAR(full, -9.0f, 0.5f);
    EXPECT_NEAR(held, -15.0f, 0.5f);
    EXPECT_LT(loudness(0.28, 0.3), held - 12.0f);
    EXPECT_LT(std::abs(s.back()), 1e-3f) << "nothing left at the very end: no click";
}

TEST(Synth, ALoopsNotesRunningPastItsEndCarryOnAtItsStart)
{
    // Two beats at 60 a minute: a note from 1.5 s lasting a second runs half a second over.
    const std::vector<float> s = renderSound(read(R"({"loop": true, "tempo": 60, "beats": 2, "tracks": [
        {"step": 1, "gate": 1, "start": 1.5, "notes": "A4", "envelope": {"attack": 0.001, "release": 0}}]})"));
    ASSERT_EQ(s.size(), std::size_t(2 * kSampleRate));
    EXPECT_NEAR(crossingsPerSecond(stretch(s, 0.0, 0.45)), 440.0, 5.0) << "the end of the note, at the start";
    EXPECT_LT(loudestStretch(stretch(s, 0.55, 1.45), kSampleRate), -100.0f) << "silence between";
    EXPECT_NEAR(crossingsPerSecond(stretch(s, 1.55, 2.0)), 440.0, 5.0);
}

// A wave's sharp edges and corners have partials without end; past half the sample rate they
// fold down, heard as a whistle under the note that falls as it climbs. High notes, where that
// is worst: nothing under the fundamental but what is far too quiet to hear.
TEST(Synth, EveryWaveIsMadeBandLimitedNothingFoldsDownUnderTheNote)
{
    const struct {
        const char* wave;
        float pitch;
    } cases[] = {{R"("square")", 3150}, {R"("square", "duty": 0.25)", 2870}, {R"("saw")", 2450},
        {R"("triangle")", 3710}, {R"("square")", 6130}, {R"("triangle")", 7070}};
    for (const auto& c : cases) {
        const std::vector<float> s = renderSound(read(std::string(R"({"tones": [{"wave": )") + c.wave +
            R"(, "pitch": )" + std::to_string(c.pitch) + R"(, "length": 0.3, "volume": -6}]})"));
        const std::span<const float> held = stretch(s, 0.05, 0.25);
        const float fundamental = levelAt(held, c.pitch, kSampleRate);
        const std::string label = std::string(c.wave) + " at " + std::to_string(int(c.pitch)) + " Hz";
        EXPECT_GT(fundamental, -12.0f) << label;
        // Made bare, each of these folds a partial 20 to 45 dB under its note; with its edges
        // smoothed over a sample or two either side, still 55.
        EXPECT_LT(strongestBetween(held, 50.0, c.pitch - 100.0, kSampleRate), fundamental - 90.0f) << label;
    }
}

TEST(Synth, EveryShippedSoundIsMadeWithinFullScale)
{
    SoundBook book(std::filesystem::path(ESCORT_SOURCE_ASSETS) / "sounds");
    EXPECT_TRUE(book.readAll().empty());
    ASSERT_GE(book.size(), 20u);
    for (std::size_t i = 0; i < book.size(); ++i) {
        for (std::size_t p = 0; p < book.at(i).rise.pitches(); ++p) {
            const std::vector<float> s = renderSound(book.at(i), kSampleRate, p);
            const std::string name = book.at(i).name + " pitch " + std::to_string(p);
            EXPECT_LT(peakDecibels(s), -1.0f) << name;
            EXPECT_GT(loudestStretch(s, kSampleRate), -40.0f) << name << " is too quiet to hear";
        }
    }
}

}  // namespace
}  // namespace escort::test
