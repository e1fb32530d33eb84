#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stop_token>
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

    explicit SoundBank(const SoundBook& book, int sampleRate = kSampleRate);
    // From recipes copied out of a book, in its order, for a thread that makes them away from
    // the book. Once `stop` is asked for, no further recipe is begun and the bank stays
    // unfinished.
    SoundBank(const std::vector<SoundRecipe>& recipes, int sampleRate, std::stop_token stop);

    // Every recipe made: false only for a bank stopped early.
    bool complete() const noexcept { return complete_; }

    std::size_t size() const noexcept { return sounds_.size(); }
    // The samples of a sound at one of its pitches, the first for one that does not rise.
    std::span<const std::int16_t> samples(std::size_t sound, std::size_t pitch = 0) const noexcept
    {
        return sounds_[sound].pitches[pitch];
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
    static Rendered rendered(const SoundRecipe& recipe, int sampleRate);
    template <class RecipeAt> void make(std::size_t count, RecipeAt recipeAt, std::stop_token stop);

    std::vector<Rendered> sounds_;
    int sampleRate_;
    bool complete_ = true;
};

}  // namespace escort
