/*
 * Opens an SDL window with a GL context by trying combinations until one works, then serves
 * events, frames and pixel reads from it. The constructor starts SDL video and hands over to
 * openContext, which walks a list of context requests; if none opens under EGL, a window on a
 * display starts video again without it. Sizes are kept in pointer_, which pollEvents refreshes
 * and translateEvent uses to turn SDL's events into the engine's own.
 */
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include <string_view>
#include <vector>

#include "engine/platform/GraphicsDrivers.h"
#include "engine/render/Gl.h"

namespace escort::platform {
namespace {

struct ContextRequest {
    bool es;
    int samples;
};

void requestContext(const ContextRequest& request)
{
    // SDL keeps these attributes between windows, so the last request's are cleared first. They
    // must be set before SDL_CreateWindow, which may choose the window's pixel format from them.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(
        SDL_GL_CONTEXT_PROFILE_MASK, request.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, request.es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, request.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, request.samples);
}

void startVideo(bool headless)
{
    if (headless) {
        // Headless frames must not depend on whatever display the shell happens to have.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    const int failed = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (headless) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (failed != 0) throw GraphicsUnavailable(std::string("SDL video: ") + SDL_GetError());
    // SDL counts its users: if video was already running, the init succeeds without looking at the
    // hint, so the driver in use is checked. The quit gives back the count just taken.
    if (headless && std::string_view(SDL_GetCurrentVideoDriver()) != "offscreen") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw GraphicsUnavailable("SDL video is already running on another driver");
    }
}

}  // namespace

Window::Window(const WindowSettings& settings) : headless_(settings.headless)
{
    // On X11 a context through EGL opens in half the time GLX takes (SDL's GLX first makes a
    // context of its own to learn the driver's extensions), and EGL is what a phone speaks.
    // GLX stays as the fallback where EGL cannot be had.
    for (const bool egl : {true, false}) {
        if (!headless_) SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, egl ? "1" : "0");
        startVideo(headless_);
        // Only a failed EGL attempt on a display goes round again. Video is shut down first
        // because the hint is read when a driver makes its windows and contexts anew.
        if (openContext(settings) || headless_ || !egl) break;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (!headless_) SDL_ResetHint(SDL_HINT_VIDEO_X11_FORCE_EGL);
    if (context_ == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw GraphicsUnavailable("no GL 3.3 core or GLES 3.0 context: " + failure_);
    }
    SDL_GL_MakeCurrent(window_, context_);
    keepGraphicsDriversLoaded();
    // The swap interval belongs to the current context, so this follows SDL_GL_MakeCurrent.
    if (!headless_) SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    glVersion_ = version != nullptr ? version : "";
    // Pointer events may come before any window event, so the scale must be right from the start.
    pointer_.windowSize = windowSize();
    pointer_.drawableSize = drawableSize();
}

bool Window::openContext(const WindowSettings& settings)
{
    // With the default settings the order is desktop with 4 samples, desktop with none, ES with 4,
    // ES with none. With multisamples at 0, each API is asked for once.
    std::vector<ContextRequest> requests;
    for (const bool es : {false, true}) {
        if (settings.api == GraphicsApi::DesktopGl33 && es) continue;
        if (settings.api == GraphicsApi::Es30 && !es) continue;
        if (settings.multisamples > 0) requests.push_back({es, settings.multisamples});
        requests.push_back({es, 0});
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!headless_) flags |= SDL_WINDOW_RESIZABLE;
    for (const ContextRequest& request : requests) {
        requestContext(request);
        window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
            settings.size.x, settings.size.y, flags);
        if (window_ == nullptr) {
            failure_ = SDL_GetError();
            continue;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_ != nullptr) return true;
        failure_ = SDL_GetError();
        // Each request needs a fresh window, since the attributes apply when it is created. The
        // error is copied before this call can replace it.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    return false;
}

Window::~Window()
{
    // The context goes before its window, and both before the video system they came from.
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::drawableSize() const
{
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 Window::windowSize() const
{
    glm::ivec2 size{0};
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

void Window::pollEvents(std::vector<WindowEvent>& out)
{
    out.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_WINDOWEVENT) {
            // Refreshed before translateEvent, which reports a resize with pointer_.drawableSize
            // and scales later pointer events by both sizes.
            pointer_.windowSize = windowSize();
            pointer_.drawableSize = drawableSize();
        }
        if (const auto ours = translateEvent(event, pointer_)) out.push_back(*ours);
    }
}

void Window::present()
{
    SDL_GL_SwapWindow(window_);
}

void Window::makeCurrent()
{
    SDL_GL_MakeCurrent(window_, context_);
}

render::RgbaImage Window::readPixels() const
{
    // Another framebuffer may still be bound from drawing; 0 is the window's own.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return render::readFramebuffer(drawableSize());
}

}  // namespace escort::platform
