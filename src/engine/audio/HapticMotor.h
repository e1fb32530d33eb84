#pragma once

#include "engine/audio/Pulses.h"

struct _SDL_Haptic;
struct _SDL_GameController;

namespace escort {

// The motor pulses are felt on, through SDL: the first haptic device that can rumble (a phone's
// vibrator, a game controller's motor), or else the first game controller with rumble. With
// neither, pulses are only traced. In a browser, its vibrator (HapticMotor.web.cpp).
class HapticMotor final : public PulseMotor {
public:
    HapticMotor();
    ~HapticMotor() override;
    HapticMotor(const HapticMotor&) = delete;
    HapticMotor& operator=(const HapticMotor&) = delete;

    bool present() const noexcept;
    void pulse(Pulse strength) noexcept override;

private:
    // A browser's vibrator is neither.
    [[maybe_unused]] _SDL_Haptic* haptic_ = nullptr;
    [[maybe_unused]] _SDL_GameController* controller_ = nullptr;
    bool started_ = false;  // SDL's subsystems; in a browser, whether it can vibrate
};

}  // namespace escort
