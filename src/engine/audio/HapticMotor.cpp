/*
 * Plays short pulses on one rumble device, found once at construction through SDL. A haptic device
 * that supports simple rumble is preferred, and a game controller is tried only when none is
 * found. With neither, present() is false and pulse() does nothing.
 */
#include "engine/audio/HapticMotor.h"

#include <SDL2/SDL.h>

namespace escort {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER;

struct Rumble {
    float strength;  // 0 to 1
    Uint32 milliseconds;
};

Rumble rumbleOf(Pulse pulse)
{
    switch (pulse) {
    case Pulse::Short:
        return {0.35f, 40};
    case Pulse::Medium:
        return {0.6f, 90};
    case Pulse::Strong:
        return {1.0f, 220};
    case Pulse::None:
        break;
    }
    // Zero milliseconds tells pulse() to leave the motor alone.
    return {0.0f, 0};
}

}  // namespace

HapticMotor::HapticMotor()
{
    if (SDL_InitSubSystem(kSubsystems) != 0) return;
    started_ = true;
    // The handle doubles as the stop condition: the first device whose rumble initialises is kept,
    // and the others opened on the way are closed.
    for (int i = 0; i < SDL_NumHaptics() && haptic_ == nullptr; ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (haptic == nullptr) continue;
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0)
            haptic_ = haptic;
        else
            SDL_HapticClose(haptic);
    }
    for (int i = 0; i < SDL_NumJoysticks() && haptic_ == nullptr && controller_ == nullptr; ++i) {
        if (SDL_IsGameController(i) != SDL_TRUE) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (controller == nullptr) continue;
        if (SDL_GameControllerHasRumble(controller) == SDL_TRUE)
            controller_ = controller;
        else
            SDL_GameControllerClose(controller);
    }
}

HapticMotor::~HapticMotor()
{
    if (haptic_ != nullptr) SDL_HapticClose(haptic_);
    if (controller_ != nullptr) SDL_GameControllerClose(controller_);
    // Handles are closed before their subsystems quit, and started_ keeps a failed init from being
    // matched by a quit.
    if (started_) SDL_QuitSubSystem(kSubsystems);
}

bool HapticMotor::present() const noexcept
{
    return haptic_ != nullptr || controller_ != nullptr;
}

void HapticMotor::pulse(Pulse strength) noexcept
{
    const Rumble r = rumbleOf(strength);
    if (r.milliseconds == 0) return;
    if (haptic_ != nullptr) SDL_HapticRumblePlay(haptic_, r.strength, r.milliseconds);
    if (controller_ != nullptr) {
        // SDL takes controller rumble as 16-bit intensities, so 0.35 becomes 22937 and 1.0 becomes
        // 65535, the largest that fits. Strengths above 1 would overflow the cast.
        const auto motor = static_cast<Uint16>(r.strength * 65535.0f);
        SDL_GameControllerRumble(controller_, motor, motor, r.milliseconds);
    }
}

}  // namespace escort
