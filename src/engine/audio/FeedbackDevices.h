#pragma once

#include <memory>
#include <ostream>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/HapticMotor.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Pulses.h"
#include "engine/audio/SoundBank.h"

namespace escort {

// What a window plays sound and pulses on: every recipe made into samples, the mixer on the sound
// card and the motor, attached to the engine's audio and pulses for as long as this lives.
// Without `sound` (the player's --mute) no sound device is opened at all.
class FeedbackDevices {
public:
    FeedbackDevices(Audio& audio, Pulses& pulses, bool sound, std::ostream& notices);
    ~FeedbackDevices();
    FeedbackDevices(const FeedbackDevices&) = delete;
    FeedbackDevices& operator=(const FeedbackDevices&) = delete;

private:
    Audio& audio_;
    Pulses& pulses_;
    std::unique_ptr<SoundBank> bank_;
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<AudioDevice> device_;
    HapticMotor motor_;
};

}  // namespace escort
