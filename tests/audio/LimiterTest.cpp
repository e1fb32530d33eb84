// The mix's last stage: what is under the ceiling passes untouched, only later by its lookahead;
// a burst far over it comes out held at the ceiling as the same wave, the gain already down as
// it arrives (no flattened tops, no gain dropping in a sample), and the gain comes back after.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/Limiter.h"

namespace escort::test {
namespace {

constexpr int kRate = 48000;
constexpr float kCeiling = 0.891f;
constexpr std::size_t kLate = Limiter::kLookahead;

// A 200 Hz sine, `loud` in amplitude from `from` to `to` seconds (whole cycles), else `quiet`.
std::vector<float> sineWithBurst(float quiet, float loud, double from, double to, double seconds)
{
    std::vector<float> in(std::size_t(seconds * kRate));
    for (std::size_t i = 0; i < in.size(); ++i) {
        const double t = double(i) / kRate;
        in[i] = float((t >= from && t < to ? loud : quiet) * std::sin(2.0 * std::numbers::pi * 200.0 * t));
    }
    return in;
}

std::vector<float> limited(const std::vector<float>& in)
{
    Limiter limiter(kCeiling, 0.15f, kRate);
    std::vector<float> out;
    for (const float s : in) out.push_back(limiter.process(s));
    return out;
}

TEST(Limiter, WhatIsUnderTheCeilingPassesUntouchedOnlyLater)
{
    const std::vector<float> in = sineWithBurst(0.8f, 0.8f, 0.0, 0.0, 0.2);
    const std::vector<float> out = limited(in);
    for (std::size_t i = 0; i < kLate; ++i) ASSERT_EQ(out[i], 0.0f);
    for (std::size_t i = kLate; i < out.size(); ++i) ASSERT_EQ(out[i], in[i - kLate]) << i;
}

TEST(Limiter, ABurstFarOverTheCeilingComesOutAsTheSameWaveHeldAtItAndTheGainComesBack)
{
    // 12 dB over the ceiling for 40 ms, from a zero crossing, between stretches of a quiet sine.
    const double from = 0.2, to = 0.24;
    const std::vector<float> in = sineWithBurst(0.4f, 2.0f, from, to, 1.5);
    const std::vector<float> out = limited(in);
    float highest = 0.0f;
    for (const float s : out) highest = std::max(highest, std::abs(s));
    EXPECT_LE(highest, kCeiling);
    EXPECT_GT(highest, 0.98f * kCeiling) << "held at the ceiling, not far under it";

    // A gain that drops only as a sample comes in too loud lets the burst's first cycle out flat
    // at the ceiling, 52 of its samples; looking ahead, the gain is down before the burst
    // arrives, and only the few samples of each rounded top come near it.
    int atCeiling = 0;
    for (std::size_t i = std::size_t(from * kRate); i < std::size_t((from + 0.005) * kRate); ++i)
        atCeiling += std::abs(out[i + kLate]) > 0.999f * kCeiling;
    EXPECT_LE(atCeiling, 8);
    // From its second cycle on, every sample the same share of what came in: the same sine.
    float least = 1.0f, most = 0.0f;
    for (std::size_t i = std::size_t((from + 0.005) * kRate); i < std::size_t(to * kRate); ++i) {
        if (std::abs(in[i]) < 0.5f) continue;
        const float share = out[i + kLate] / in[i];
        least = std::min(least, share);
        most = std::max(most, share);
    }
    EXPECT_LT(most - least, 0.02f * most);

    // A second after, the quiet sine is back as it came in.
    for (std::size_t i = std::size_t(1.3 * kRate); i < in.size(); ++i) ASSERT_NEAR(out[i], in[i - kLate], 1e-3f) << i;
}

}  // namespace
}  // namespace escort::test
