#pragma once

#include <ostream>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"

namespace escort {

// What a run sounds like without a sound card or a clock: every recipe of the audio's book made
// into samples and mixed as the run steps, written raw (32-bit float, left and right, 48 kHz)
// as SDL's disk driver writes a window's, so the same sox commands measure both. A headless run
// steps far faster than real time, and the bot can play: any level can be listened to.
class OfflineMix {
public:
    // Heard from now on, until this goes.
    OfflineMix(Audio& audio, std::ostream& out);
    ~OfflineMix();
    OfflineMix(const OfflineMix&) = delete;
    OfflineMix& operator=(const OfflineMix&) = delete;

    // After each frame: the sound of its length, with what the frame asked for starting.
    void advance(double seconds);

    const Mixer& mixer() const noexcept { return mixer_; }
    double secondsWritten() const noexcept { return double(written_) / kSampleRate; }

private:
    Audio& audio_;
    std::ostream& out_;
    SoundBank bank_;
    Mixer mixer_;
    double due_ = 0.0;  // samples of the run not yet mixed, a fraction of one carried on
    std::size_t written_ = 0;
    std::vector<float> stereo_;
};

}  // namespace escort
