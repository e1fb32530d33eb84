#pragma once
// SDL2, opened the first time anything asks for one of its functions: a window, a frame drawn
// without one, a sound device or a pulse motor. A headless run never does, so it starts without
// SDL and the sixty-odd libraries behind it (X11, Wayland, PulseAudio, ALSA, ...). Desktop only:
// a build that links SDL (the web's) leaves this folder out.

namespace escort::platform {

// The address of one of SDL's functions. Throws GraphicsUnavailable when SDL cannot be opened
// or lacks the function (an SDL older than the one we were built with).
void* sdlFunction(const char* name);

// The address of one of GL's functions, through SDL's GL loader; the window's context must
// have been made. Throws GraphicsUnavailable when the driver lacks it.
void* glFunction(const char* name);

}  // namespace escort::platform
