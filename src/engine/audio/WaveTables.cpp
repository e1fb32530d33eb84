#include "engine/audio/WaveTables.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace escort {

const WaveTables& WaveTables::shared()
{
    static const WaveTables tables;
    return tables;
}

// Each octave's cycle is the one below with the partials it adds. Partial h at sample i is the
// sine at h × i round the cycle: read from one cycle of sine, no sine worked out twice.
WaveTables::WaveTables() : saw_(kOctaves * kStride, 0.0f), triangle_(kOctaves * kStride, 0.0f)
{
    std::vector<double> sine(kSize), cosine(kSize);
    for (std::size_t i = 0; i < kSize; ++i) {
        sine[i] = std::sin(2.0 * std::numbers::pi * double(i) / double(kSize));
        cosine[i] = std::cos(2.0 * std::numbers::pi * double(i) / double(kSize));
    }
    std::vector<double> saw(kSize, 0.0), triangle(kSize, 0.0);
    std::size_t partials = 0;
    for (std::size_t octave = 0; octave < kOctaves; ++octave) {
        const std::size_t top = std::size_t(1) << octave;
        for (std::size_t h = partials + 1; h <= top; ++h) {
            // The rising ramp 2φ - 1, and the triangle 4|φ - ½| - 1 (odd partials only).
            const double sawShare = -2.0 / (std::numbers::pi * double(h));
            const double triangleShare = h % 2 == 1 ? 8.0 / (std::numbers::pi * std::numbers::pi * double(h * h)) : 0.0;
            for (std::size_t i = 0; i < kSize; ++i) {
                const std::size_t at = (h * i) % kSize;
                saw[i] += sawShare * sine[at];
                if (triangleShare != 0.0) triangle[i] += triangleShare * cosine[at];
            }
        }
        partials = top;
        for (std::size_t i = 0; i <= kSize; ++i) {
            saw_[octave * kStride + i] = float(saw[i % kSize]);
            triangle_[octave * kStride + i] = float(triangle[i % kSize]);
        }
    }
}

// The most partials whose highest stays under half the sample rate: the octave o with
// 2^o × step at most a half.
std::size_t WaveTables::octaveOf(double step) noexcept
{
    if (!(step > 0.0)) return kOctaves - 1;
    return std::size_t(std::clamp(std::ilogb(0.5 / step), 0, int(kOctaves) - 1));
}

double WaveTables::at(const float* cycle, double phase) noexcept
{
    const double place = phase * double(kSize);
    const std::size_t i = std::min(std::size_t(place), kSize - 1);  // a phase a hair under 1 rounds up
    const double between = place - double(i);
    return double(cycle[i]) + (double(cycle[i + 1]) - double(cycle[i])) * between;
}

double WaveTables::square(const float* sawCycle, double phase, double duty) noexcept
{
    const double behind = phase >= duty ? phase - duty : phase - duty + 1.0;
    return at(sawCycle, behind) - at(sawCycle, phase);
}

}  // namespace escort
