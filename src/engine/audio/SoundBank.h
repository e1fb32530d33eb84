#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/audio/SoundBook.h"
#include "engine/audio/Synth.h"

namespace escort {

// Every recipe of a book made into samples, at its index: what the mixer plays from. Made
// before mixing starts and never changed while it runs.
class SoundBank {
public:
    explicit SoundBank(const SoundBook& book, int sampleRate = kSampleRate);

    std::size_t size() const noexcept { return sounds_.size(); }
    std::span<const float> samples(std::size_t sound) const noexcept { return sounds_[sound].samples; }
    bool loops(std::size_t sound) const noexcept { return sounds_[sound].loop; }
    int sampleRate() const noexcept { return sampleRate_; }

private:
    struct Rendered {
        std::vector<float> samples;
        bool loop = false;
    };
    std::vector<Rendered> sounds_;
    int sampleRate_;
};

}  // namespace escort
