#pragma once

#include <optional>
#include <string>

#include "engine/audio/SoundBook.h"

namespace escort {

// No effect may stand out of the music by more than this, measured as the loudest stretch of
// each (Synth.h): a coin or a blast is heard over the music, never blares over it.
inline constexpr float kMostOverMusic = 6.0f;  // dB

struct SoundMeasure {
    float seconds = 0.0f;
    float loudest = 0.0f;  // dB of full scale, the loudest stretch
    float peak = 0.0f;  // dB of full scale, the highest sample
};

SoundMeasure measureSound(const SoundRecipe& recipe);

// What makes a made sound unpleasant, as a recipe error: a sound that passes full scale by
// itself, or an effect louder than the loudest music by more than the margin. `music` is the
// loudest loop's loudest stretch, none when the book has no loop.
std::optional<RecipeError> loudnessProblem(
    const SoundRecipe& recipe, const SoundMeasure& measure, std::optional<float> music);

// The loudest stretch of the loudest loop the book's folder holds; none without loops.
std::optional<float> loudestMusic(SoundBook& book);

}  // namespace escort
