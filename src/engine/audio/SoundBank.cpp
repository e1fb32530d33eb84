#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <thread>

namespace escort {

// The recipes are made on every core at once: a window opens that much sooner. Each sound is
// made alone, so the samples are the same however the work is shared out.
SoundBank::SoundBank(const SoundBook& book, int sampleRate) : sounds_(book.size()), sampleRate_(sampleRate)
{
    const auto make = [&](std::size_t first, std::size_t step) {
        for (std::size_t i = first; i < sounds_.size(); i += step)
            sounds_[i] = {renderSound(book.at(i), sampleRate), book.at(i).loop};
    };
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::jthread> helpers;
    for (std::size_t w = 1; w < std::min(workers, sounds_.size()); ++w) helpers.emplace_back(make, w, workers);
    make(0, workers);
}

}  // namespace escort
