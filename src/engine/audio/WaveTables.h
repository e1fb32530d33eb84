#pragma once

#include <cstddef>
#include <vector>

namespace escort {

// The saw, square and triangle made of their partials, each up to half the sample rate and no
// further: a wave drawn with sharp edges has partials without end, and those past half the
// sample rate fold down, heard as a whistle that falls as the note climbs. One cycle of each is
// kept for every octave of pitch, with as many partials as fit under half the sample rate at the
// top of that octave; a note reads the cycle of its own octave.
//
// Made once, on first use, and never changed: every thread that makes sounds reads the same.
class WaveTables {
public:
    static const WaveTables& shared();

    // One cycle of the wave with as many partials as fit at the pitch of `step` (how far a
    // sample goes in the cycle: pitch over the sample rate), to be read with `at`.
    const float* saw(double step) const noexcept { return saw_.data() + octaveOf(step) * kStride; }
    const float* triangle(double step) const noexcept { return triangle_.data() + octaveOf(step) * kStride; }

    // A cycle read at `phase` (0 to 1), between its samples. Each wave goes from -1 to 1 as the
    // bare wave does, but for the partials' ripple at its edges.
    static double at(const float* cycle, double phase) noexcept;
    // A square high for `duty` of the cycle, its average 0: two saws a duty apart.
    static double square(const float* sawCycle, double phase, double duty) noexcept;

private:
    static constexpr std::size_t kSize = 4096;  // samples a cycle
    static constexpr std::size_t kStride = kSize + 1;  // a cycle and its first sample again
    static constexpr std::size_t kOctaves = 11;  // 1, 2, 4 ... 1024 partials

    WaveTables();
    static std::size_t octaveOf(double step) noexcept;

    std::vector<float> saw_;  // a cycle for each octave
    std::vector<float> triangle_;
};

}  // namespace escort
