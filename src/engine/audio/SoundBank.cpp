/*
 * Renders recipes into 16-bit samples, a buffer for each pitch, through renderSound() and
 * sixteenBit().
 */
#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundMaker.h"

namespace escort {
namespace {

std::vector<std::int16_t> sixteenBit(const std::vector<float>& made)
{
    std::vector<std::int16_t> kept(made.size());
    std::transform(made.begin(), made.end(), kept.begin(), [](float s) {
        // Clamping first keeps the result within -32767 to 32767, so it fits 16 bits: 1.5 becomes
        // 1 and is stored as 32767.
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) / SoundBank::kSampleStep));
    });
    return kept;
}

}  // namespace

SoundBank::SoundBank(std::size_t count, int sampleRate) : sounds_(count), sampleRate_(sampleRate) { }

SoundBank::SoundBank(const SoundBook& book, int sampleRate) : SoundBank(book.size(), sampleRate)
{
    makeSounds(*this, [&](std::size_t i) -> const SoundRecipe& { return book.at(i); });
}

void SoundBank::make(std::size_t index, const SoundRecipe& recipe)
{
    Rendered made{{}, recipe.loop, recipe.mixing};
    for (std::size_t pitch = 0; pitch < recipe.rise.pitches(); ++pitch)
        made.pitches.push_back(sixteenBit(renderSound(recipe, sampleRate_, pitch)));
    // Only this index's slot is written and the vector never grows, so makeSounds() can fill
    // different slots from several threads without a lock.
    sounds_[index] = std::move(made);
}

}  // namespace escort
