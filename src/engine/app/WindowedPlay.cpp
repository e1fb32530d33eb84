#include "engine/app/WindowedPlay.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <iostream>
#include <vector>

#include "engine/app/FrameClock.h"
#include "engine/app/Session.h"
#include "engine/audio/FeedbackDevices.h"
#include "engine/input/ScriptedFinger.h"
#include "engine/input/TapTargets.h"
#include "engine/render/BakedFont.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneView.h"
#include "engine/render/Window.h"

namespace escort {

namespace {

bool set(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Draws each frame into the window, step 7 of the engine's frame.
class WindowDrawer final : public FrameDrawer {
public:
    WindowDrawer(render::Window& window, render::Renderer& renderer) : window_(window), renderer_(renderer) { }

    void draw(Engine& engine) override
    {
        render::ViewSettings settings;
        settings.framebufferSize = window_.drawableSize();
        settings.frameSeconds = engine.clock().frameTime();
        view_.build(engine, settings, frame_);
        renderer_.drawFrame(frame_, settings.framebufferSize);
    }

private:
    render::Window& window_;
    render::Renderer& renderer_;
    render::SceneView view_;
    render::DrawList frame_;
};

// The script's finger as SDL mouse events, queued for the next poll, so that they come
// through the window's own path.
class ScriptedMouse {
public:
    ScriptedMouse(Engine& engine, const render::Window& window) : engine_(engine), window_(window) { }

    void press(Vec2 at) { push(SDL_MOUSEBUTTONDOWN, at_ = at); }
    void move(Vec2 at) { push(SDL_MOUSEMOTION, at_ = at); }
    void release() { push(SDL_MOUSEBUTTONUP, at_); }
    bool tap(const InputEvent& e)
    {
        if (const std::optional<Vec2> point = tapPointOf(engine_, e.target)) {
            press(*point);
            return true;
        }
        std::cerr << "escort: input line " << e.line << ": nothing named \"" << e.target << "\" can be tapped now\n";
        return false;
    }

private:
    void push(Uint32 type, Vec2 drawablePixel) const
    {
        const Vec2 scale = Vec2(window_.windowSize()) / Vec2(glm::max(window_.drawableSize(), glm::ivec2(1)));
        const glm::ivec2 at(drawablePixel * scale);
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = at.x;
            event.motion.y = at.y;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = at.x;
            event.button.y = at.y;
        }
        SDL_PushEvent(&event);
    }

    Engine& engine_;
    const render::Window& window_;
    Vec2 at_{0.0f};
};

}  // namespace

bool displayAvailable()
{
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

void applyToPointer(const render::WindowEvent& event, Pointer& pointer)
{
    switch (event.type) {
    case render::WindowEventType::PointerDown:
        if (event.button == 0) press(pointer, event.position);
        return;
    case render::WindowEventType::PointerMove:
        move(pointer, event.position);
        return;
    case render::WindowEventType::PointerUp:
        if (event.button == 0) release(pointer, event.position);
        return;
    default:
        return;
    }
}

int playInWindow(const WindowedPlayOptions& options)
{
    render::WindowSettings settings;
    settings.title = options.title;
    settings.size = options.windowSize;
    render::Window window(settings);
    // The baked font is kept in the cache folder: baking it is most of the start-up.
    render::RendererSettings drawing;
    if (const auto cache = render::defaultCacheFolder()) drawing.fontCache = *cache / "ui-font.bin";
    render::Renderer renderer(drawing);

    SessionOptions session;
    session.data = options.data;
    session.trace = options.trace;
    session.traceName = options.traceName;
    session.seed = options.seed;
    session.screen = Vec2(window.drawableSize());
    Session game(session);
    for (const auto& notice : game.outcome().notices) std::cerr << notice << "\n";
    Engine& engine = game.engine();
    // Sound and pulses start with the window, before the first scene asks for its music.
    const FeedbackDevices feedback(engine.audio(), engine.pulses(), !options.mute, std::cerr);
    game.loadScene(options.scene);
    WindowDrawer drawer(window, renderer);
    engine.setDrawer(&drawer);

    std::vector<render::WindowEvent> events;
    ScriptedFinger script(options.input);
    ScriptedMouse mouse(engine, window);
    const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
    const Uint64 started = SDL_GetPerformanceCounter();
    FrameClock frames(double(started) / ticksPerSecond);
    bool hidden = false, unfocused = false;
    double played = 0.0;  // seconds of game run, by the frames' own lengths
    // One frame a call, false once the game should end: a desktop loops on it; a phone's or a
    // browser's main loop would call it once for each frame it shows.
    const auto playOneFrame = [&]() -> bool {
        bool playing = true;
        Pointer& pointer = engine.pointer();
        startFrame(pointer);
        script.play(played, mouse);
        window.pollEvents(events);
        for (const render::WindowEvent& event : events) {
            if (event.type == render::WindowEventType::Quit) playing = false;
            if (event.type == render::WindowEventType::Resized) engine.setScreenSize(Vec2(event.size));
            // Away while out of sight or out of focus; a window shown again, or a finger put down
            // on it, has its player back, whether or not the desktop gave it the focus again.
            if (event.type == render::WindowEventType::Hidden) hidden = true;
            if (event.type == render::WindowEventType::FocusLost) unfocused = true;
            if (event.type == render::WindowEventType::Shown) hidden = unfocused = false;
            if (event.type == render::WindowEventType::FocusGained ||
                event.type == render::WindowEventType::PointerDown)
                unfocused = false;
            applyToPointer(event, pointer);
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        if (hidden || unfocused)
            frames.goAway();
        else
            frames.comeBack(double(now) / ticksPerSecond);
        // Away from the player the game stands: no frame, its clock stopped where it was.
        const std::optional<double> real = frames.frame(double(now) / ticksPerSecond);
        if (!real) {
            SDL_Delay(50);
            if (options.quitAfter && !options.fixedFps && double(now - started) / ticksPerSecond >= *options.quitAfter)
                playing = false;
            return playing;
        }
        const double frame = options.fixedFps ? 1.0 / *options.fixedFps : *real;
        engine.runFrame(frame);
        game.stopIfTraceFailed();
        played += frame;
        game.outcome().frames += 1;
        game.outcome().seconds = played;
        window.present();
        // Without vsync, keep to about 60 frames a second rather than spinning; frames of a
        // fixed length run as fast as they can be drawn.
        if (!options.fixedFps && SDL_GL_GetSwapInterval() == 0) {
            const double spent = double(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
            if (spent < 1.0 / 60.0) SDL_Delay(Uint32((1.0 / 60.0 - spent) * 1000.0));
        }
        const double elapsed = options.fixedFps ? played : double(now - started) / ticksPerSecond;
        if (options.quitAfter && elapsed >= *options.quitAfter) playing = false;
        return playing;
    };
    while (playOneFrame()) { }
    return 0;
}

}  // namespace escort
