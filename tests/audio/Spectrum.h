#pragma once

// How strong a frequency is in a stretch of samples: one bin of a Hann-windowed Fourier
// transform, in dB of full scale (a full-scale sine there reads 0 dB).
#include <cmath>
#include <numbers>
#include <span>

namespace escort::test {

inline float levelAt(std::span<const float> samples, double hertz, int sampleRate)
{
    const double n = double(samples.size());
    const double turn = 2.0 * std::numbers::pi * hertz / sampleRate;
    double re = 0.0, im = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / n);
        re += window * samples[i] * std::cos(turn * double(i));
        im -= window * samples[i] * std::sin(turn * double(i));
    }
    return float(20.0 * std::log10(std::sqrt(re * re + im * im) / (n / 4.0) + 1e-12));
}

// The strongest level from one frequency to another, looked at every 5 Hz.
inline float strongestBetween(std::span<const float> samples, double from, double to, int sampleRate)
{
    float strongest = -240.0f;
    for (double f = from; f <= to; f += 5.0) strongest = std::max(strongest, levelAt(samples, f, sampleRate));
    return strongest;
}

}  // namespace escort::test
