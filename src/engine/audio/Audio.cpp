/*
 * Turns requests for sounds by name into trace lines and calls on an optional output. Effects pass
 * through the switch, the world hush and a per-recipe gap before they are heard. Music is
 * remembered by recipe index even while sound is off, so switching on or attaching an output can
 * start it.
 */
#include "engine/audio/Audio.h"

#include "engine/core/Trace.h"
#include "engine/time/Clock.h"

namespace escort {

const SoundRecipe* Audio::recipeOf(const SoundName& sound) noexcept
{
    if (sound.empty()) return nullptr;
    if (const SoundRecipe* known = book_.find(sound.name)) return known;
    // Set by code rather than by a file, so not read by the loader yet.
    try {
        return &book_.get(sound.name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void Audio::play(const SoundName& sound, std::int32_t step) noexcept
{
    const SoundRecipe* recipe = recipeOf(sound);
    if (recipe == nullptr) return;
    if (recipe->loop) {
        playMusic(sound);
        return;
    }
    if (!on_ || (worldHushed_ && recipe->mixing.group == SoundGroup::World)) return;
    try {
        // Recipes can join the book while the game runs, so the table grows on demand. The
        // far-past filler lets a first play pass the gap test.
        if (lastPlayed_.size() <= recipe->index) lastPlayed_.resize(book_.size(), -1e9);
        const double now = clock_.runTime();
        // A gap a hair short of the frame it ends in still counts as kept.
        if (now - lastPlayed_[recipe->index] < double(recipe->gap) - 1e-6) return;
        // Only plays that pass the gap move this time: with a gap of 0.1, a play at 2.0 blocks one
        // at 2.05, yet one at 2.15 is heard.
        lastPlayed_[recipe->index] = now;
        if (trace_.enabled()) {
            Trace::Fields line{{"name", recipe->name}};
            if (recipe->rise.any()) line["step"] = step;
            trace_.write("sound", line);
        }
    } catch (const std::exception&) {
        // The trace could not be written: the sound is still heard.
    }
    if (output_ != nullptr) output_->start(recipe->index, recipe->rise.pitchOf(step));
}

void Audio::playMusic(const SoundName& loop) noexcept
{
    const SoundRecipe* recipe = recipeOf(loop);
    if (recipe == nullptr || !recipe->loop) return;
    // While off, musicPlaying_ is false, so asking again for the remembered loop needs no work.
    if (recipe->index == music_ && (musicPlaying_ || !on_)) return;
    music_ = recipe->index;
    if (on_) startMusic();
}

void Audio::startMusic() noexcept
{
    musicPlaying_ = true;
    try {
        if (trace_.enabled()) trace_.write("sound", {{"name", book_.at(music_).name}, {"loop", true}});
    } catch (const std::exception&) {
    }
    if (output_ != nullptr) output_->loop(music_);
}

void Audio::setOn(bool on) noexcept
{
    if (on == on_) return;
    on_ = on;
    if (!on) {
        musicPlaying_ = false;
        if (output_ != nullptr) output_->hush();
    } else if (music_ != kNone) {
        startMusic();
    }
}

void Audio::hushWorld() noexcept
{
    if (worldHushed_) return;
    worldHushed_ = true;
    if (output_ != nullptr) output_->hushWorld();
}

void Audio::setOutput(SoundOutput* output) noexcept
{
    output_ = output;
    // An output attached late picks up the current loop here, without startMusic(), which would
    // trace it twice.
    if (output_ != nullptr && musicPlaying_) output_->loop(music_);
}

}  // namespace escort
