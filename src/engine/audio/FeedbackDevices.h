#pragma once

#include <memory>
#include <ostream>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/HapticMotor.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Pulses.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundMaker.h"

namespace escort {

// What a window plays sound and pulses on: every recipe made into samples, the mixer on the sound
// card and the motor, attached to the engine's audio and pulses for as long as this lives.
// Without `sound` (the player's --mute) no sound device is opened at all.
//
// Making the sounds takes longer than drawing the first frame, so they are begun once that
// frame is shown, away from the frames (SoundMaker.h), and the sound card opens on the first
// update() after they are made. The music asked for before then starts as the card
// opens; an effect played before then is not heard.
class FeedbackDevices {
public:
    FeedbackDevices(Audio& audio, Pulses& pulses, bool sound, std::ostream& notices);
    ~FeedbackDevices();
    FeedbackDevices(const FeedbackDevices&) = delete;
    FeedbackDevices& operator=(const FeedbackDevices&) = delete;

    // After each frame is shown, on the game's thread: the first begins making the sounds, a
    // later one opens the sound card once they are made.
    void update();

private:
    Audio& audio_;
    Pulses& pulses_;
    std::ostream& notices_;
    std::unique_ptr<SoundBank> bank_;
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<AudioDevice> device_;
    HapticMotor motor_;
    std::unique_ptr<SoundMaker> maker_;  // last, so it is stopped before the rest goes
};

}  // namespace escort
