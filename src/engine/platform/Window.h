#pragma once
// The game's window and its GL context, through SDL2. On a desktop: a resizable portrait
// window, high-DPI aware, vsync on. Headless: SDL's offscreen driver (EGL), any size, for
// tests, benchmarks and saved frames. Either way the renderer draws into the default
// framebuffer of the current context.

#include <glm/glm.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/WindowEvent.h"
#include "engine/platform/WindowEvents.h"
#include "engine/render/RgbaImage.h"

struct SDL_Window;

namespace escort::platform {

// No window or GL context can be had here (no display, no driver).
struct GraphicsUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class GraphicsApi {
    Automatic,  // desktop GL 3.3 core, falling back to GLES 3.0
    DesktopGl33,
    Es30,
};

struct WindowSettings {
    std::string title;
    glm::ivec2 size{540, 960};  // window units; the drawable may be larger on high-DPI screens
    bool headless = false;
    bool vsync = true;
    int multisamples = 4;  // 0 for none; falls back to none when the driver refuses
    GraphicsApi api = GraphicsApi::Automatic;
};

class Window {
public:
    // Opens the window and makes its context current; throws GraphicsUnavailable.
    explicit Window(const WindowSettings& settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 drawableSize() const;  // pixels the renderer draws
    glm::ivec2 windowSize() const;
    bool headless() const { return headless_; }
    const std::string& glVersion() const { return glVersion_; }

    // Appends this frame's events to `out` (cleared first).
    void pollEvents(std::vector<WindowEvent>& out);
    void present();
    void makeCurrent();

    // The frame just drawn, upright; read it before present().
    render::RgbaImage readPixels() const;

private:
    // Tries each kind of context the settings allow, best first; false when none opens.
    bool openContext(const WindowSettings& settings);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool headless_ = false;
    std::string glVersion_;
    std::string failure_;  // why the last context asked for would not open
    PointerState pointer_;
};

}  // namespace escort::platform
