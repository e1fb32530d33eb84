// SDL's functions the engine calls, by their own names, each found in SDL on its first call
// (SdlLibrary.h). A new call of another SDL function fails to link until it has its entry here.
#include <SDL2/SDL.h>

#include "engine/platform/Window.h"
#include "engine/platform/loader/EntryPoint.h"
#include "engine/platform/loader/GlFunctions.h"
#include "engine/platform/loader/SdlLibrary.h"

namespace {

// Declared makes each function its own instance of entryPoint, and so gives it its own stored
// address; one shared instance would send every call to the first function found.
template <auto Declared> auto& sdl(const char* name)
{
    // The name is looked up only on the first call. If sdlFunction throws, the exception leaves
    // through the SDL function that was called, nothing is stored, and the next call looks again.
    return escort::platform::entryPoint<Declared>(name, &escort::platform::sdlFunction);
}

}  // namespace

extern "C" {

// Start and stop, hints, errors.
int SDL_InitSubSystem(Uint32 flags)
{
    return sdl<&SDL_InitSubSystem>("SDL_InitSubSystem")(flags);
}
void SDL_QuitSubSystem(Uint32 flags)
{
    sdl<&SDL_QuitSubSystem>("SDL_QuitSubSystem")(flags);
}
SDL_bool SDL_SetHint(const char* name, const char* value)
{
    return sdl<&SDL_SetHint>("SDL_SetHint")(name, value);
}
SDL_bool SDL_SetHintWithPriority(const char* name, const char* value, SDL_HintPriority priority)
{
    return sdl<&SDL_SetHintWithPriority>("SDL_SetHintWithPriority")(name, value, priority);
}
SDL_bool SDL_ResetHint(const char* name)
{
    return sdl<&SDL_ResetHint>("SDL_ResetHint")(name);
}
// The text belongs to SDL and a later failure can replace it, so callers copy it at once, as
// Window does into failure_.
const char* SDL_GetError(void)
{
    return sdl<&SDL_GetError>("SDL_GetError")();
}

// Time.
Uint64 SDL_GetPerformanceCounter(void)
{
    return sdl<&SDL_GetPerformanceCounter>("SDL_GetPerformanceCounter")();
}
Uint64 SDL_GetPerformanceFrequency(void)
{
    return sdl<&SDL_GetPerformanceFrequency>("SDL_GetPerformanceFrequency")();
}
void SDL_Delay(Uint32 ms)
{
    sdl<&SDL_Delay>("SDL_Delay")(ms);
}

// The window and its events.
const char* SDL_GetCurrentVideoDriver(void)
{
    return sdl<&SDL_GetCurrentVideoDriver>("SDL_GetCurrentVideoDriver")();
}
SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags)
{
    return sdl<&SDL_CreateWindow>("SDL_CreateWindow")(title, x, y, w, h, flags);
}
void SDL_DestroyWindow(SDL_Window* window)
{
    sdl<&SDL_DestroyWindow>("SDL_DestroyWindow")(window);
}
void SDL_GetWindowSize(SDL_Window* window, int* w, int* h)
{
    sdl<&SDL_GetWindowSize>("SDL_GetWindowSize")(window, w, h);
}
// Returns 0 when the queue is empty, which ends the loop in Window::pollEvents.
int SDL_PollEvent(SDL_Event* event)
{
    return sdl<&SDL_PollEvent>("SDL_PollEvent")(event);
}
int SDL_PushEvent(SDL_Event* event)
{
    return sdl<&SDL_PushEvent>("SDL_PushEvent")(event);
}

// The GL context.
void SDL_GL_ResetAttributes(void)
{
    sdl<&SDL_GL_ResetAttributes>("SDL_GL_ResetAttributes")();
}
// Only recorded by SDL; it takes effect on the windows and contexts created afterwards.
int SDL_GL_SetAttribute(SDL_GLattr attr, int value)
{
    return sdl<&SDL_GL_SetAttribute>("SDL_GL_SetAttribute")(attr, value);
}
// The one entry that does more than pass the call on: a context counts as created only when every
// listed GL function was found in it. Otherwise it is deleted and the caller sees an ordinary SDL
// failure, so Window::openContext moves on to its next request.
SDL_GLContext SDL_GL_CreateContext(SDL_Window* window)
{
    SDL_GLContext context = sdl<&SDL_GL_CreateContext>("SDL_GL_CreateContext")(window);
    if (context == nullptr) return nullptr;
    // The new context is current: GL's functions are found through it now, once and for all.
    try {
        // Must run while this context is current, because a driver may give addresses that hold
        // only for the context they were asked in.
        escort::platform::loadGlFunctions();
    } catch (const escort::platform::GraphicsUnavailable& missing) {
        // A driver without them has no context for us, as SDL would say of one it cannot make.
        sdl<&SDL_GL_DeleteContext>("SDL_GL_DeleteContext")(context);
        using SetError = int (*)(const char*, ...);
        // SDL_SetError has no entry of its own, so it is fetched by name and cast to its variadic
        // type. The "%s" keeps a percent sign in the message from being read as a format. It
        // follows the deletion so that nothing done there can replace the message.
        reinterpret_cast<SetError>(escort::platform::sdlFunction("SDL_SetError"))("%s", missing.what());
        return nullptr;
    }
    return context;
}
// The GL addresses are left in place, for objects deleted after this.
void SDL_GL_DeleteContext(SDL_GLContext context)
{
    sdl<&SDL_GL_DeleteContext>("SDL_GL_DeleteContext")(context);
}
// Does not look GL's functions up again: with two contexts, both are served by the addresses found
// for the one created last.
int SDL_GL_MakeCurrent(SDL_Window* window, SDL_GLContext context)
{
    return sdl<&SDL_GL_MakeCurrent>("SDL_GL_MakeCurrent")(window, context);
}
void* SDL_GL_GetProcAddress(const char* proc)
{
    return sdl<&SDL_GL_GetProcAddress>("SDL_GL_GetProcAddress")(proc);
}
void SDL_GL_GetDrawableSize(SDL_Window* window, int* w, int* h)
{
    sdl<&SDL_GL_GetDrawableSize>("SDL_GL_GetDrawableSize")(window, w, h);
}
// Acts on the current context. A driver may refuse, which the result tells with a nonzero value.
int SDL_GL_SetSwapInterval(int interval)
{
    return sdl<&SDL_GL_SetSwapInterval>("SDL_GL_SetSwapInterval")(interval);
}
int SDL_GL_GetSwapInterval(void)
{
    return sdl<&SDL_GL_GetSwapInterval>("SDL_GL_GetSwapInterval")();
}
void SDL_GL_SwapWindow(SDL_Window* window)
{
    sdl<&SDL_GL_SwapWindow>("SDL_GL_SwapWindow")(window);
}

// Sound.
SDL_AudioDeviceID SDL_OpenAudioDevice(
    const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained, int allowed_changes)
{
    return sdl<&SDL_OpenAudioDevice>("SDL_OpenAudioDevice")(device, iscapture, desired, obtained, allowed_changes);
}
// A newly opened device starts paused, so sound begins only after a call with pause_on at 0.
void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on)
{
    sdl<&SDL_PauseAudioDevice>("SDL_PauseAudioDevice")(dev, pause_on);
}
// Once this returns, SDL no longer calls the device's audio callback, so the data it used can be
// released.
void SDL_CloseAudioDevice(SDL_AudioDeviceID dev)
{
    sdl<&SDL_CloseAudioDevice>("SDL_CloseAudioDevice")(dev);
}

// Pulses: a haptic device or a game controller's rumble.
int SDL_NumHaptics(void)
{
    return sdl<&SDL_NumHaptics>("SDL_NumHaptics")();
}
SDL_Haptic* SDL_HapticOpen(int device_index)
{
    return sdl<&SDL_HapticOpen>("SDL_HapticOpen")(device_index);
}
int SDL_HapticRumbleSupported(SDL_Haptic* haptic)
{
    return sdl<&SDL_HapticRumbleSupported>("SDL_HapticRumbleSupported")(haptic);
}
// Has to succeed before SDL_HapticRumblePlay can be used on the same device.
int SDL_HapticRumbleInit(SDL_Haptic* haptic)
{
    return sdl<&SDL_HapticRumbleInit>("SDL_HapticRumbleInit")(haptic);
}
// Strength runs from 0 to 1 and length is in milliseconds.
int SDL_HapticRumblePlay(SDL_Haptic* haptic, float strength, Uint32 length)
{
    return sdl<&SDL_HapticRumblePlay>("SDL_HapticRumblePlay")(haptic, strength, length);
}
void SDL_HapticClose(SDL_Haptic* haptic)
{
    sdl<&SDL_HapticClose>("SDL_HapticClose")(haptic);
}
int SDL_NumJoysticks(void)
{
    return sdl<&SDL_NumJoysticks>("SDL_NumJoysticks")();
}
// Takes a position below SDL_NumJoysticks(), not a lasting id; positions can shift when a device
// is plugged in or removed.
SDL_bool SDL_IsGameController(int joystick_index)
{
    return sdl<&SDL_IsGameController>("SDL_IsGameController")(joystick_index);
}
SDL_GameController* SDL_GameControllerOpen(int joystick_index)
{
    return sdl<&SDL_GameControllerOpen>("SDL_GameControllerOpen")(joystick_index);
}
SDL_bool SDL_GameControllerHasRumble(SDL_GameController* gamecontroller)
{
    return sdl<&SDL_GameControllerHasRumble>("SDL_GameControllerHasRumble")(gamecontroller);
}
int SDL_GameControllerRumble(
    SDL_GameController* gamecontroller, Uint16 low_frequency_rumble, Uint16 high_frequency_rumble, Uint32 duration_ms)
{
    // The two strengths run from 0 to 65535, unlike the haptic call's 0 to 1. A new call replaces
    // the rumble under way, and zeros stop it.
    return sdl<&SDL_GameControllerRumble>("SDL_GameControllerRumble")(
        gamecontroller, low_frequency_rumble, high_frequency_rumble, duration_ms);
}
// Pairs with a successful SDL_GameControllerOpen; the pointer must not be used afterwards.
void SDL_GameControllerClose(SDL_GameController* gamecontroller)
{
    sdl<&SDL_GameControllerClose>("SDL_GameControllerClose")(gamecontroller);
}

}  // extern "C"
