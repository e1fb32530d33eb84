#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace escort {
namespace {

std::vector<std::int16_t> sixteenBit(const std::vector<float>& made)
{
    std::vector<std::int16_t> kept(made.size());
    std::transform(made.begin(), made.end(), kept.begin(), [](float s) {
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) / SoundBank::kSampleStep));
    });
    return kept;
}

}  // namespace

SoundBank::Rendered SoundBank::rendered(const SoundRecipe& recipe, int sampleRate)
{
    Rendered made{{}, recipe.loop, recipe.mixing};
    for (std::size_t pitch = 0; pitch < recipe.rise.pitches(); ++pitch)
        made.pitches.push_back(sixteenBit(renderSound(recipe, sampleRate, pitch)));
    return made;
}

// The recipes are made on every core at once: a window opens that much sooner. Each sound is
// made alone, so the samples are the same however the work is shared out.
template <class RecipeAt> void SoundBank::make(std::size_t count, RecipeAt recipeAt, std::stop_token stop)
{
    sounds_.resize(count);
    std::atomic<bool> stopped{false};
    const auto share = [&](std::size_t first, std::size_t step) {
        for (std::size_t i = first; i < count; i += step) {
            if (stop.stop_requested()) {
                stopped = true;
                return;
            }
            const SoundRecipe& recipe = recipeAt(i);
            sounds_[i] = rendered(recipe, sampleRate_);
        }
    };
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    {
        std::vector<std::jthread> helpers;
        for (std::size_t w = 1; w < std::min(workers, count); ++w) helpers.emplace_back(share, w, workers);
        share(0, workers);
    }
    complete_ = !stopped;
}

SoundBank::SoundBank(const SoundBook& book, int sampleRate) : sampleRate_(sampleRate)
{
    make(book.size(), [&](std::size_t i) -> const SoundRecipe& { return book.at(i); }, {});
}

SoundBank::SoundBank(const std::vector<SoundRecipe>& recipes, int sampleRate, std::stop_token stop)
    : sampleRate_(sampleRate)
{
    make(
        recipes.size(), [&](std::size_t i) -> const SoundRecipe& { return recipes[i]; }, std::move(stop));
}

}  // namespace escort
