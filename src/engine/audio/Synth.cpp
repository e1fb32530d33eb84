#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/audio/WaveTables.h"

namespace escort {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The step of a value that climbs evenly in notes from `from` to `to` over `samples`.
double climb(double from, double to, double samples)
{
    // A factor of 1 leaves the value where it is: so for a pitch or cutoff of 0, and for a tone
    // shorter than one sample.
    if (from <= 0.0 || to <= 0.0 || samples < 1.0) return 1.0;
    // From 440 to 880 Hz over 4800 samples, the factor is the 4800th root of 2.
    return std::pow(to / from, 1.0 / samples);
}

// Pitched noise holds each value for a cycle: its jumps from one to the next would have
// partials without end, and those past half the sample rate fold down. This smooths each jump
// over the two samples either side of it (a polynomial band-limited step): what to add to the
// bare jump from -1 to +1, where `phase` is where in the cycle the sample falls, the jump at 0,
// and `step` how far a sample goes in the cycle.
double polyBlep(double phase, double step)
{
    // Just after the jump the correction runs from -1 up to 0, just before it from 0 up to 1, so a
    // square wave passes through 0 at the jump itself.
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

std::uint32_t seedOf(const std::string& name, std::size_t tone)
{
    std::uint32_t h = 2166136261u;
    for (const char c : name) h = (h ^ std::uint8_t(c)) * 16777619u;
    // Keeps two noise tones of one recipe from running in step.
    h ^= std::uint32_t(tone) * 2654435761u;
    // From a state of 0, nextNoise would give 0 for ever.
    return h == 0 ? 1u : h;
}

float nextNoise(std::uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(state) / 2147483648.0f - 1.0f;
}

// The envelope's level at t seconds, before the release.
float heldLevel(const Envelope& e, double t)
{
    // An attack of 0 fails this test, so nothing is divided by 0; the decay is guarded the same
    // way.
    if (t < e.attack) return float(t / e.attack);
    t -= e.attack;
    if (t < e.decay) return 1.0f - (1.0f - e.sustain) * float(t / e.decay);
    return e.sustain;
}

// The tone `semitones` higher, its filters with it, as the same sound climbing.
Tone transposed(Tone tone, float semitones)
{
    if (semitones == 0.0f) return tone;
    const float ratio = std::exp2(semitones / 12.0f);
    tone.pitchFrom *= ratio;
    tone.pitchTo *= ratio;
    tone.lowpassFrom *= ratio;
    tone.lowpassTo *= ratio;
    tone.highpass *= ratio;
    return tone;
}

void renderTone(const Tone& tone, std::uint32_t seed, float gain, int sampleRate, std::vector<float>& out, bool loop)
{
    const double rate = sampleRate;
    const double lengthSamples = tone.length * rate;
    const auto count = static_cast<std::size_t>(std::ceil((tone.length + tone.envelope.release) * rate));
    const auto start = static_cast<std::size_t>(std::llround(tone.at * rate));
    const double pitchStep = climb(tone.pitchFrom, tone.pitchTo, lengthSamples);
    const double cutoffStep = climb(tone.lowpassFrom, tone.lowpassTo, lengthSamples);
    const double highpass = tone.highpass > 0.0f ? 1.0 - std::exp(-kTwoPi * tone.highpass / rate) : 0.0;
    const float releaseFrom = heldLevel(tone.envelope, tone.length);
    const WaveTables& waves = WaveTables::shared();
    // The cycle with as many partials as fit at the pitch, looked up afresh only as it glides.
    double cycleStep = -1.0;
    const float* cycle = nullptr;
    const auto cycleFor = [&](double step) {
        if (step != cycleStep) {
            cycle = tone.wave == Wave::Triangle ? waves.triangle(step) : waves.saw(step);
            cycleStep = step;
        }
        return cycle;
    };

    double pitch = tone.pitchFrom;
    double cutoff = tone.lowpassFrom;
    // The filter's share of each step, worked out afresh only while the cutoff slides.
    const auto lowpassShare = [rate](double hertz) {
        return 1.0 - std::exp(-kTwoPi * std::min(hertz, rate * 0.45) / rate);
    };
    double lowpass = cutoff > 0.0 ? lowpassShare(cutoff) : 0.0;
    const bool sliding = cutoffStep != 1.0;
    double phase = 0.0;
    double low1 = 0.0, low2 = 0.0, below = 0.0;
    std::uint32_t noise = seed;
    // Pitched noise holds each value for a cycle: the next one is drawn a cycle ahead, so the
    // jump to it is known before it comes.
    double held = nextNoise(noise);
    double next = nextNoise(noise);
    double jumped = 0.0;  // the last jump, smoothed on the far side of it
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        const double wavering = tone.vibratoDepth > 0.0f
            ? std::exp2(tone.vibratoDepth / 12.0 * std::sin(kTwoPi * tone.vibratoRate * t))
            : 1.0;
        const double step = std::min(pitch * wavering / rate, 0.49);
        double x = 0.0;
        switch (tone.wave) {
        case Wave::Sine:
            x = std::sin(kTwoPi * phase);
            break;
        case Wave::Square:
            x = WaveTables::square(cycleFor(step), phase, tone.duty);
            break;
        case Wave::Saw:
        case Wave::Triangle:
            x = WaveTables::at(cycleFor(step), phase);
            break;
        case Wave::Noise:
            x = held;
            if (pitch > 0.0) x += 0.5 * (phase < 0.5 ? jumped : next - held) * polyBlep(phase, step);
            break;
        }
        phase += step;
        const bool wrapped = phase >= 1.0;
        if (wrapped) phase -= 1.0;
        // Pitched noise holds each value for one cycle; unpitched noise changes every sample.
        if (tone.wave == Wave::Noise && (pitch <= 0.0 || wrapped)) {
            jumped = next - held;
            held = next;
            next = nextNoise(noise);
        }

        if (cutoff > 0.0) {
            low1 += lowpass * (x - low1);
            low2 += lowpass * (low1 - low2);
            x = low2;
        }
        if (highpass > 0.0) {
            below += highpass * (x - below);
            x -= below;
        }

        float level = 0.0f;
        if (t < tone.length)
            level = heldLevel(tone.envelope, t);
        else if (tone.envelope.release > 0.0f)
            level = releaseFrom * std::max(0.0f, 1.0f - float((t - tone.length) / tone.envelope.release));

        std::size_t at = start + i;
        if (loop)
            at %= out.size();
        else if (at >= out.size())
            break;
        out[at] += float(x) * level * gain;

        if (double(i) < lengthSamples) {
            pitch *= pitchStep;
            if (sliding) {
                cutoff *= cutoffStep;
                lowpass = lowpassShare(cutoff);
            }
        }
    }
}

}  // namespace

float decibelsToGain(float decibels) noexcept
{
    return std::pow(10.0f, decibels / 20.0f);
}

float gainToDecibels(float gain) noexcept
{
    // The floor is what 1e-9 itself comes to, and keeps silence from giving minus infinity.
    return gain > 1e-9f ? 20.0f * std::log10(gain) : -180.0f;
}

std::vector<float> renderSound(const SoundRecipe& recipe, int sampleRate, std::size_t pitch)
{
    const auto length = static_cast<std::size_t>(
        std::max<long long>(std::llround(double(recipe.loop ? recipe.loopSeconds : recipe.seconds()) * sampleRate), 1));
    const float semitones = recipe.rise.any() ? recipe.rise.semitonesAt(std::int32_t(pitch)) : 0.0f;
    std::vector<float> out(length, 0.0f);
    for (std::size_t i = 0; i < recipe.tones.size(); ++i) {
        const Tone& tone = recipe.tones[i];
        renderTone(transposed(tone, semitones), seedOf(recipe.name, i), decibelsToGain(tone.volume + recipe.volume),
            sampleRate, out, recipe.loop);
    }
    return out;
}

float loudestStretch(std::span<const float> samples, int sampleRate, float windowSeconds) noexcept
{
    // At 48000 Hz, 0.05 s makes a window of 2400 samples that moves on by 1200.
    const auto window = std::max<std::size_t>(1, std::size_t(windowSeconds * float(sampleRate)));
    const std::size_t hop = std::max<std::size_t>(1, window / 2);
    double loudest = 0.0;
    for (std::size_t from = 0; from < samples.size(); from += hop) {
        const std::size_t to = std::min(samples.size(), from + window);
        double sum = 0.0;
        for (std::size_t i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
        // A short sound is measured over the whole window, as the ear hears it.
        loudest = std::max(loudest, sum / double(window));
        if (to == samples.size()) break;
    }
    return gainToDecibels(float(std::sqrt(loudest)));
}

float peakDecibels(std::span<const float> samples) noexcept
{
    float peak = 0.0f;
    for (const float s : samples) peak = std::max(peak, std::abs(s));
    return gainToDecibels(peak);
}

}  // namespace escort
