#pragma once

#include <cstdint>
#include <ostream>

#include "engine/audio/Mixer.h"

namespace escort {

// The sound card, through SDL: the mixer fills its buffers on SDL's audio thread. With no device,
// or a busy one, it says so in one line and stays shut, and the game plays on silent.
//
// SDL_AUDIODRIVER picks the driver: "disk" writes what is mixed to the file SDL_DISKAUDIOFILE
// (raw 32-bit float stereo at 48 kHz), which is how the mix is listened to on a machine with no
// sound card; "dummy" mixes and throws it away.
class AudioDevice {
public:
    AudioDevice(Mixer& mixer, std::ostream& notices);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool open() const noexcept { return device_ != 0; }

private:
    static void fill(void* mixer, std::uint8_t* stream, int bytes);

    Mixer& mixer_;
    std::uint32_t device_ = 0;
    bool started_ = false;
};

}  // namespace escort
