#include "engine/app/WindowedPlay.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <iostream>
#include <vector>

#include "engine/app/FrameClock.h"
#include "engine/app/FramePlay.h"
#include "engine/app/LiveEdits.h"
#include "engine/app/PlayRecorder.h"
#include "engine/app/ReplayRun.h"
#include "engine/app/Session.h"
#include "engine/app/ShippedFont.h"
#include "engine/audio/FeedbackDevices.h"
#include "engine/debug/Overlay.h"
#include "engine/input/ScriptedFinger.h"
#include "engine/input/TapTargets.h"
#include "engine/platform/Window.h"
#include "engine/render/BakedFont.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneView.h"

namespace escort {

namespace {

bool set(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Draws each frame into the window, step 7 of the engine's frame, and the look inside over it
// when it is on (F3) or the designer's edits have something to say.
class WindowDrawer final : public FrameDrawer {
public:
    WindowDrawer(platform::Window& window, render::Renderer& renderer) : window_(window), renderer_(renderer) { }

    void draw(Engine& engine) override
    {
        const Uint64 start = SDL_GetPerformanceCounter();
        render::ViewSettings settings;
        settings.framebufferSize = window_.drawableSize();
        settings.frameSeconds = engine.clock().frameTime();
        view_.build(engine, settings, frame_);
        renderer_.drawFrame(frame_, settings.framebufferSize);
        if (overlay_ && (overlay_->shown() || !problems_.empty())) {
            debug::OverlayFrame over;
            over.framebuffer = settings.framebufferSize;
            over.pixelsPerPoint = float(settings.framebufferSize.y) / float(std::max(window_.windowSize().y, 1));
            over.seconds = settings.frameSeconds;
            over.drawn = &frame_;
            over.drawing = renderer_.lastFrameStats();
            over.problems = problems_;
            overlay_->draw(engine, over);
        }
        drawSeconds_ = double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
    }

    // Made when first wanted: a play that never shows it never pays for it.
    debug::Overlay& overlay()
    {
        if (!overlay_) overlay_ = std::make_unique<debug::Overlay>(renderer_.dialect());
        return *overlay_;
    }
    debug::Overlay* overlayIfMade() noexcept { return overlay_.get(); }
    void setProblems(std::vector<std::string> problems)
    {
        if (!problems.empty()) overlay();
        problems_ = std::move(problems);
    }
    double drawSeconds() const noexcept { return drawSeconds_; }

private:
    platform::Window& window_;
    render::Renderer& renderer_;
    render::SceneView view_;
    render::DrawList frame_;
    std::unique_ptr<debug::Overlay> overlay_;
    std::vector<std::string> problems_;
    double drawSeconds_ = 0.0;
};

// The script's finger as SDL mouse events, queued for the next poll, so that they come
// through the window's own path.
class ScriptedMouse {
public:
    ScriptedMouse(Engine& engine, const platform::Window& window) : engine_(engine), window_(window) { }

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
    const platform::Window& window_;
    Vec2 at_{0.0f};
};

}  // namespace

bool displayAvailable()
{
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

namespace {

// The recording's start: what the game reads before its first frame.
RecordingStart startOf(const WindowedPlayOptions& options, Session& game, glm::ivec2 screen, std::int64_t ticks)
{
    RecordingStart start;
    start.scene = options.scene;
    start.seed = options.seed;
    start.screen = screen;
    start.ticksPerSecond = ticks;
    start.saved = game.store().allValues();
    return start;
}

SessionOptions windowSession(const WindowedPlayOptions& options, Vec2 screen)
{
    if (options.replay) {
        SessionOptions session = replaySession(options.replay->start, options.trace, options.assets);
        session.traceName = options.traceName;
        return session;
    }
    return {.data = options.data,
        .assets = options.assets,
        .trace = options.trace,
        .traceName = options.traceName,
        .seed = options.seed,
        .screen = screen,
        .saved = {}};
}

}  // namespace

int playInWindow(const WindowedPlayOptions& options)
{
    platform::WindowSettings settings;
    settings.title = options.title;
    settings.size = options.windowSize;
    platform::Window window(settings);
    // The font comes baked with the game, else from the cache folder: baking it is most of a
    // start-up.
    render::RendererSettings drawing;
    drawing.shippedFont = shippedUiFont();
    if (const auto cache = render::defaultCacheFolder()) drawing.fontCache = *cache / "ui-font.bin";
    render::Renderer renderer(drawing);

    Session game(windowSession(options, Vec2(window.drawableSize())));
    for (const auto& notice : game.outcome().notices) std::cerr << notice << "\n";
    Engine& engine = game.engine();
    // Sound and pulses start with the window; the sounds are made once the first frame is shown.
    FeedbackDevices feedback(engine.audio(), engine.pulses(), !options.mute, std::cerr);
    // Frames of a fixed length are one tick of 1/N s each, as `escort sim --fps N` steps; the
    // wall clock's are counted in milliseconds (FramePlay.h).
    FrameTicks ticks(options.replay ? options.replay->start.ticksPerSecond
            : options.fixedFps      ? *options.fixedFps
                                    : 1000);
    std::unique_ptr<PlayRecorder> recorder;
    if (options.record && !options.replay)
        recorder = std::make_unique<PlayRecorder>(
            options.data, startOf(options, game, window.drawableSize(), ticks.perSecond()), std::cerr);
    game.loadScene(options.replay ? options.replay->start.scene : options.scene);
    WindowDrawer drawer(window, renderer);
    engine.setDrawer(&drawer);
    std::unique_ptr<LiveEdits> edits;
    if (options.watchAssets) edits = std::make_unique<LiveEdits>(engine, game.assets(), &std::cerr);

    std::vector<platform::WindowEvent> events;
    ScriptedFinger script(options.input);
    ScriptedMouse mouse(engine, window);
    const double clockTicks = double(SDL_GetPerformanceFrequency());
    const Uint64 started = SDL_GetPerformanceCounter();
    FrameClock frames(double(started) / clockTicks);
    bool hidden = false, unfocused = false;
    std::optional<glm::ivec2> resized;  // reaches the game with its next frame
    std::size_t replayed = 0;  // frames of the recording played
    double played = 0.0;  // seconds of game run, by the frames' own lengths
    // One frame a call, false once the game should end: a desktop loops on it; a phone's or a
    // browser's main loop would call it once for each frame it shows.
    const auto playOneFrame = [&]() -> bool {
        bool playing = true;
        Pointer& pointer = engine.pointer();
        startFrame(pointer);
        if (!options.replay) script.play(played, mouse);
        window.pollEvents(events);
        for (const platform::WindowEvent& event : events) {
            if (event.type == platform::WindowEventType::Quit) playing = false;
            if (event.type == platform::WindowEventType::Resized) resized = event.size;
            if (event.type == platform::WindowEventType::OverlayKey) drawer.overlay().toggle();
            // Away while out of sight or out of focus; a window shown again, or a finger put down
            // on it, has its player back, whether or not the desktop gave it the focus again.
            if (event.type == platform::WindowEventType::Hidden) hidden = true;
            if (event.type == platform::WindowEventType::FocusLost) unfocused = true;
            if (event.type == platform::WindowEventType::Shown) hidden = unfocused = false;
            if (event.type == platform::WindowEventType::FocusGained ||
                event.type == platform::WindowEventType::PointerDown)
                unfocused = false;
            // A finger on the overlay's panels is the designer's, not the game's.
            if (debug::Overlay* overlay = drawer.overlayIfMade(); overlay && overlay->take(event)) continue;
            if (!options.replay) applyToPointer(event, pointer);
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        if (hidden || unfocused)
            frames.goAway();
        else
            frames.comeBack(double(now) / clockTicks);
        // Away from the player the game stands: no frame, its clock stopped where it was.
        const std::optional<double> real = frames.frame(double(now) / clockTicks);
        if (!real) {
            SDL_Delay(50);
            if (options.quitAfter && !options.fixedFps && double(now - started) / clockTicks >= *options.quitAfter)
                playing = false;
            return playing;
        }
        // What reaches the game this frame, as the recording keeps it and a replay gives it back.
        PlayedFrame frame;
        if (options.replay) {
            if (replayed >= options.replay->frames.size() ||
                (options.replayUntil && played >= *options.replayUntil - 1e-9))
                return false;
            frame = options.replay->frames[replayed++];
            if (frame.editsReloaded) engine.reloadSceneFromEditedFiles();
        } else {
            frame.ticks = options.fixedFps ? 1 : ticks.take(*real);
            frame.pointer = pointer;
            frame.screen = std::exchange(resized, std::nullopt);
            frame.editsReloaded = edits && edits->betweenFrames();
            if (edits) drawer.setProblems(edits->problems());
            if (recorder) recorder->add(frame);
        }
        playFrame(engine, frame, ticks.perSecond());
        game.stopIfTraceFailed();
        played += frameSeconds(frame.ticks, ticks.perSecond());
        game.outcome().frames += 1;
        game.outcome().seconds = played;
        if (recorder) recorder->afterFrame(game.outcome(), played);
        if (debug::Overlay* overlay = drawer.overlayIfMade()) {
            const double spent = double(SDL_GetPerformanceCounter() - now) / clockTicks;
            overlay->addFrameTime(
                {float((spent - drawer.drawSeconds()) * 1000.0), float(drawer.drawSeconds() * 1000.0)});
        }
        window.present();
        feedback.update();
        // A recording shown in a window keeps to its own frames' lengths.
        const double length = options.replay ? frameSeconds(frame.ticks, ticks.perSecond()) : 1.0 / 60.0;
        // Without vsync, keep to about 60 frames a second rather than spinning; frames of a
        // fixed length run as fast as they can be drawn.
        if (!options.fixedFps && (options.replay || SDL_GL_GetSwapInterval() == 0)) {
            const double spent = double(SDL_GetPerformanceCounter() - now) / clockTicks;
            if (spent < length) SDL_Delay(Uint32((length - spent) * 1000.0));
        }
        const double elapsed = options.fixedFps ? played : double(now - started) / clockTicks;
        if (options.quitAfter && elapsed >= *options.quitAfter) playing = false;
        return playing;
    };
    try {
        while (playOneFrame()) { }
    } catch (const std::exception& e) {
        if (recorder) recorder->stoppedBy(e, played);
        throw;
    }
    if (recorder) recorder->end();
    return 0;
}

}  // namespace escort
