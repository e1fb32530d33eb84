#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/SoundBook.h"
#include "engine/audio/SoundName.h"
#include "engine/audio/SoundOutput.h"

namespace escort {

class Clock;
class Trace;

// The sounds the game asks for. Each one heard is a line of the trace ("sound"), with or without
// a device to hear it on: headless runs and tests see what a player would hear. The switch
// silences everything, the music too; while it is off nothing is heard and nothing traced. So
// does a menu over the level for the world's sounds (SoundGroup), until the next scene loads.
class Audio {
public:
    Audio(const Clock& clock, Trace& trace, SoundBook& book) : clock_(clock), trace_(trace), book_(book) { }

    // An effect. `step` is the count its pitch climbs with, for a recipe that rises. Not heard
    // when it played less than its gap ago, or when the name is empty or names no recipe. A
    // recipe that loops becomes the music, as with playMusic.
    void play(const SoundName& sound, std::int32_t step = 0) noexcept;
    // The music from now on. The loop already playing goes on where it is.
    void playMusic(const SoundName& loop) noexcept;

    // Off: everything fades out at once. On again: the music comes back.
    void setOn(bool on) noexcept;
    bool on() const noexcept { return on_; }

    // A menu comes over the level: the world's sounds playing fade out, and none is heard from
    // now on however the level plays on under it; the screen's sounds and the music are.
    void hushWorld() noexcept;
    // A scene loads: its world is heard again.
    void hearWorld() noexcept { worldHushed_ = false; }
    bool worldHushed() const noexcept { return worldHushed_; }

    // Where sounds are heard; null for none.
    void setOutput(SoundOutput* output) noexcept;
    SoundBook& book() noexcept { return book_; }

private:
    static constexpr std::size_t kNone = ~std::size_t(0);

    const SoundRecipe* recipeOf(const SoundName& sound) noexcept;
    void startMusic() noexcept;

    const Clock& clock_;
    Trace& trace_;
    SoundBook& book_;
    SoundOutput* output_ = nullptr;
    bool on_ = true;
    std::vector<double> lastPlayed_;  // by recipe index: run time of the last play heard
    std::size_t music_ = kNone;  // the loop asked for, heard or not
    bool musicPlaying_ = false;
    bool worldHushed_ = false;
};

}  // namespace escort
