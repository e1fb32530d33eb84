#pragma once

#include "engine/audio/Pulses.h"

struct _SDL_Haptic;
struct _SDL_GameController;

namespace escort {

// The motor pulses are felt on, through SDL: the first haptic device that can rumble (a phone's
// vibrator, a game controller's motor), or else the first game controller with rumble. With
// neither, pulses are only traced.
class HapticMotor final : public PulseMotor {
public:
    HapticMotor();
    ~HapticMotor() override;
    HapticMotor(const HapticMotor&) = delete;
    HapticMotor& operator=(const HapticMotor&) = delete;

    bool present() const noexcept { return haptic_ != nullptr || controller_ != nullptr; }
    void pulse(Pulse strength) noexcept override;

private:
    _SDL_Haptic* haptic_ = nullptr;
    _SDL_GameController* controller_ = nullptr;
    bool started_ = false;
};

}  // namespace escort
