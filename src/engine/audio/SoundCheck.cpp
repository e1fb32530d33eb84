/*
 * Measures how loud rendered sounds are and judges them against full scale and the music.
 * loudestMusic() supplies the level that loudnessProblem() compares an effect's measure with.
 */
#include "engine/audio/SoundCheck.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/Synth.h"

namespace escort {

namespace {

std::string decibels(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f dB", double(value));
    return text;
}

}  // namespace

// A rising sound at the loudest of the pitches it climbs through.
SoundMeasure measureSound(const SoundRecipe& recipe)
{
    // Both levels start at a floor of -180 dB and only rise, each taking its own maximum, so
    // loudest and peak may come from different pitches.
    SoundMeasure measure{recipe.seconds(), -180.0f, -180.0f};
    for (std::size_t pitch = 0; pitch < recipe.rise.pitches(); ++pitch) {
        const std::vector<float> samples = renderSound(recipe, kSampleRate, pitch);
        measure.loudest = std::max(measure.loudest, loudestStretch(samples, kSampleRate));
        measure.peak = std::max(measure.peak, peakDecibels(samples));
    }
    return measure;
}

std::optional<RecipeError> loudnessProblem(
    const SoundRecipe& recipe, const SoundMeasure& measure, std::optional<float> music)
{
    if (measure.peak > 0.0f)
        return RecipeError("volume", "it peaks " + decibels(measure.peak) + " over full scale by itself: turn it down");
    // Loops are exempt, and so is every effect when there is no music level. With music at -20 dB,
    // an effect at -14 passes, being exactly 6 over, and one at -13 is refused.
    if (!recipe.loop && music && measure.loudest > *music + kMostOverMusic)
        return RecipeError("volume",
            "at its loudest it is " + decibels(measure.loudest - *music) + " over the loudest music; at most " +
                decibels(kMostOverMusic));
    return std::nullopt;
}

std::optional<float> loudestMusic(SoundBook& book)
{
    book.readAll();
    // Stays empty until the first loop is measured, so a book without loops turns off the
    // comparison with music.
    std::optional<float> loudest;
    for (std::size_t i = 0; i < book.size(); ++i) {
        if (!book.at(i).loop) continue;
        const float l = measureSound(book.at(i)).loudest;
        loudest = loudest ? std::max(*loudest, l) : l;
    }
    return loudest;
}

}  // namespace escort
