#pragma once

#include <cstddef>

namespace escort {

// Where the game's sounds go to be heard: the mixer of the audio device, in a window. Sounds
// are named by their index in the sound book. Called on the game's thread; never blocks.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // An effect, played once, at one of the pitches it climbs through (Rise::pitchOf).
    virtual void start(std::size_t sound, std::size_t pitch) noexcept = 0;
    // The music: this loop from now on, in place of the one before.
    virtual void loop(std::size_t sound) noexcept = 0;
    // Everything fades out at once, the music too.
    virtual void hush() noexcept = 0;
    // The world's sounds playing fade out; the screen's and the music play on.
    virtual void hushWorld() noexcept = 0;
};

}  // namespace escort
