#include "engine/app/WindowedPlay.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <iostream>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/app/DataFolder.h"
#include "engine/app/FrameClock.h"
#include "engine/app/HeadlessRun.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/FeedbackDevices.h"
#include "engine/core/Engine.h"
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

}  // namespace

// Turns the script's events due by `now` into SDL mouse events, queued for the next poll, so
// they come through the window's own path. A tap presses now and lets go a frame later.
class ScriptedMouse {
public:
    explicit ScriptedMouse(std::vector<InputEvent> script) : script_(std::move(script)) { }

    void queue(double now, Engine& engine, const render::Window& window)
    {
        if (releaseAfterTap_) {
            push(SDL_MOUSEBUTTONUP, at_, window);
            releaseAfterTap_ = false;
        }
        while (next_ < script_.size() && script_[next_].time <= now + 1e-9) {
            const InputEvent& e = script_[next_++];
            switch (e.kind) {
            case InputEvent::Kind::Press:
                push(SDL_MOUSEBUTTONDOWN, at_ = e.position, window);
                break;
            case InputEvent::Kind::Move:
                push(SDL_MOUSEMOTION, at_ = e.position, window);
                break;
            case InputEvent::Kind::Release:
                push(SDL_MOUSEBUTTONUP, at_, window);
                break;
            case InputEvent::Kind::Tap:
                if (const std::optional<Vec2> point = tapPointOf(engine, e.target)) {
                    push(SDL_MOUSEBUTTONDOWN, at_ = *point, window);
                    releaseAfterTap_ = true;
                } else {
                    std::cerr << "escort: input line " << e.line << ": nothing named \"" << e.target
                              << "\" can be tapped now\n";
                }
                break;
            }
        }
    }

private:
    static void push(Uint32 type, Vec2 drawablePixel, const render::Window& window)
    {
        const Vec2 scale = Vec2(window.windowSize()) / Vec2(glm::max(window.drawableSize(), glm::ivec2(1)));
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

    std::vector<InputEvent> script_;
    std::size_t next_ = 0;
    Vec2 at_{0.0f};
    bool releaseAfterTap_ = false;
};

bool displayAvailable()
{
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

void applyToPointer(const render::WindowEvent& event, Pointer& pointer)
{
    switch (event.type) {
    case render::WindowEventType::PointerDown:
        if (event.button != 0) return;
        pointer.position = event.position;
        if (!pointer.held) pointer.wentDown = true;
        pointer.held = true;
        return;
    case render::WindowEventType::PointerMove:
        pointer.position = event.position;
        return;
    case render::WindowEventType::PointerUp:
        if (event.button != 0) return;
        pointer.position = event.position;
        if (pointer.held) pointer.wentUp = true;
        pointer.held = false;
        return;
    default:
        return;
    }
}

int playInWindow(const WindowedPlayOptions& options)
{
    render::WindowSettings settings;
    settings.title = "Escort";
    settings.size = options.windowSize;
    render::Window window(settings);
    // The baked font is kept in the cache folder: baking it is most of the start-up.
    render::RendererSettings drawing;
    if (const auto cache = render::defaultCacheFolder()) drawing.fontCache = *cache / "ui-font.bin";
    render::Renderer renderer(drawing);

    OpenedDataFolder data = openDataFolder(options.data);
    for (const auto& notice : data.notices) std::cerr << notice << "\n";
    Analytics analytics(std::move(data.outbox));

    const std::filesystem::path assets = gameAssetsFolder();
    Engine engine(
        EngineServices{*data.store, analytics, assets, options.trace, options.seed, Vec2(window.drawableSize())});
    // Sound and pulses start with the window, before the first scene asks for its music.
    const FeedbackDevices feedback(engine.audio(), engine.pulses(), !options.mute, std::cerr);
    engine.loadScene(sceneFileFor(options.scene, assets));
    WindowDrawer drawer(window, renderer);
    engine.setDrawer(&drawer);

    std::vector<render::WindowEvent> events;
    ScriptedMouse script(options.input);
    const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
    const Uint64 started = SDL_GetPerformanceCounter();
    FrameClock frames(double(started) / ticksPerSecond);
    bool hidden = false, unfocused = false;
    double played = 0.0;  // seconds of game run, by the frames' own lengths
    for (bool playing = true; playing;) {
        Pointer& pointer = engine.pointer();
        pointer.wentDown = false;
        pointer.wentUp = false;
        script.queue(played, engine, window);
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
            continue;
        }
        const double frame = options.fixedFps ? 1.0 / *options.fixedFps : *real;
        engine.runFrame(frame);
        played += frame;
        window.present();
        // Without vsync, keep to about 60 frames a second rather than spinning; frames of a
        // fixed length run as fast as they can be drawn.
        if (!options.fixedFps && SDL_GL_GetSwapInterval() == 0) {
            const double spent = double(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
            if (spent < 1.0 / 60.0) SDL_Delay(Uint32((1.0 / 60.0 - spent) * 1000.0));
        }
        const double elapsed = options.fixedFps ? played : double(now - started) / ticksPerSecond;
        if (options.quitAfter && elapsed >= *options.quitAfter) playing = false;
    }
    return 0;
}

}  // namespace escort
