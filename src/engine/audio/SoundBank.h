#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/SoundBook.h"
#include "engine/audio/Synth.h"

namespace escort {

// Every recipe of a book made into samples, at its index: what the mixer plays from, each pitch
// a rising recipe climbs through made apart (Synth.h). Made before mixing starts and never
// changed while it runs. Kept as 16-bit samples, as a sound file would: half the memory of
// floats, with its rounding 96 dB under full scale (no recipe passes full scale by itself).
class SoundBank {
public:
    // A stored sample's value is its number times this.
    static constexpr float kSampleStep = 1.0f / 32767.0f;

    // Every recipe of the book made here and now (SoundMaker.h: on every core where there are
    // threads).
    explicit SoundBank(const SoundBook& book, int sampleRate = kSampleRate);
    // Room for `count` sounds, silent until make() makes each: a bank filled away from the
    // frames (SoundMaker.h).
    SoundBank(std::size_t count, int sampleRate);

    // The sound at `index` made from its recipe. Each is made alone, so the samples are the same
    // whoever makes them and in whatever order.
    void make(std::size_t index, const SoundRecipe& recipe);

    std::size_t size() const noexcept { return sounds_.size(); }
    // The samples of a sound at one of its pitches, the first for one that does not rise; none
    // for a sound not made yet.
    std::span<const std::int16_t> samples(std::size_t sound, std::size_t pitch = 0) const noexcept
    {
        const auto& made = sounds_[sound].pitches;
        return pitch < made.size() ? std::span<const std::int16_t>(made[pitch]) : std::span<const std::int16_t>();
    }
    std::size_t pitches(std::size_t sound) const noexcept { return sounds_[sound].pitches.size(); }
    bool loops(std::size_t sound) const noexcept { return sounds_[sound].loop; }
    const Mixing& mixing(std::size_t sound) const noexcept { return sounds_[sound].mixing; }
    int sampleRate() const noexcept { return sampleRate_; }

private:
    struct Rendered {
        std::vector<std::vector<std::int16_t>> pitches;
        bool loop = false;
        Mixing mixing;
    };

    std::vector<Rendered> sounds_;
    int sampleRate_;
};

}  // namespace escort
