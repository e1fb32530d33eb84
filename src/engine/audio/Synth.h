#pragma once

#include <span>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace escort {

// The sample rate sounds are made at and mixed at.
inline constexpr int kSampleRate = 48000;

// A recipe made into mono samples, once, when the sounds are loaded: the same recipe always
// gives the same samples (noise comes from a generator seeded by the recipe's name). A loop's
// notes that run past its end carry on at its start, so it goes round without a seam.
std::vector<float> renderSound(const SoundRecipe& recipe, int sampleRate = kSampleRate);

float decibelsToGain(float decibels) noexcept;
float gainToDecibels(float gain) noexcept;

// How loud samples are: the loudest stretch of `windowSeconds` (its root mean square), and
// the highest sample, both in dB of full scale (1.0 is 0 dB).
float loudestStretch(std::span<const float> samples, int sampleRate, float windowSeconds = 0.05f) noexcept;
float peakDecibels(std::span<const float> samples) noexcept;

}  // namespace escort
