#include "engine/platform/loader/SdlLibrary.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <string>

#include "engine/platform/Window.h"

namespace escort::platform {
namespace {

// The runtime library's name, as every distribution ships SDL 2.
constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

// Opened once and never closed: SDL keeps threads and drivers of its own, and the functions
// found in it are kept for the rest of the process.
void* openSdl()
{
    static void* const library = dlopen(kSdlLibrary, RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        throw GraphicsUnavailable(std::string("cannot open ") + kSdlLibrary + ": " + (why != nullptr ? why : "?"));
    }
    return library;
}

}  // namespace

void* sdlFunction(const char* name)
{
    void* const found = dlsym(openSdl(), name);
    if (found == nullptr) throw GraphicsUnavailable(std::string(kSdlLibrary) + " has no " + name);
    return found;
}

void* glFunction(const char* name)
{
    void* const found = SDL_GL_GetProcAddress(name);
    if (found == nullptr) throw GraphicsUnavailable(std::string("the GL driver has no ") + name);
    return found;
}

}  // namespace escort::platform
