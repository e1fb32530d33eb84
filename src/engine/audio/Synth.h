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
//
// `pitch` is one of the pitches a rising recipe climbs through (Rise::pitches): every tone, and
// the filters with it, that many semitones higher, at the same length. The waves are made
// band-limited at the pitch they sound: no partial passes half the sample rate to fold down.
std::vector<float> renderSound(const SoundRecipe& recipe, int sampleRate = kSampleRate, std::size_t pitch = 0);

float decibelsToGain(float decibels) noexcept;
float gainToDecibels(float gain) noexcept;

// How loud samples are: the loudest stretch of `windowSeconds` (its root mean square), and
// the highest sample, both in dB of full scale (1.0 is 0 dB).
float loudestStretch(std::span<const float> samples, int sampleRate, float windowSeconds = 0.05f) noexcept;
float peakDecibels(std::span<const float> samples) noexcept;

}  // namespace escort
