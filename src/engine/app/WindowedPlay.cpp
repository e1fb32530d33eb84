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
#include "engine/app/WatchedObjects.h"
#include "engine/audio/FeedbackDevices.h"
#include "engine/debug/Overlay.h"
#include "engine/input/ScriptedFinger.h"
#include "engine/input/TapTargets.h"
#include "engine/platform/FrameHandOff.h"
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

// Drawable pixels to the window's own units: 1 on most desktops, the device pixel ratio in a
// browser or on a dense display.
float pixelsPerPointOf(const platform::Window& window)
{
    return float(window.drawableSize().x) / float(std::max(window.windowSize().x, 1));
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
            over.pixelsPerPoint = pixelsPerPointOf(window_);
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
RecordingStart startOf(
    const WindowedPlayOptions& options, Session& game, const platform::Window& window, std::int64_t ticks)
{
    RecordingStart start;
    start.scene = options.scene;
    start.seed = options.seed;
    start.screen = window.drawableSize();
    start.pixelsPerPoint = pixelsPerPointOf(window);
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

// The font and the pictures come made with the game (the font else from the cache folder):
// making them was most of a start-up.
render::RendererSettings drawingSettings()
{
    render::RendererSettings drawing;
    drawing.shippedFont = shippedUiFont();
    drawing.shippedPictures = shippedUiPictures();
    if (const auto cache = render::defaultCacheFolder()) drawing.fontCache = *cache / "ui-font.bin";
    return drawing;
}

platform::WindowSettings windowSettings(const WindowedPlayOptions& options)
{
    platform::WindowSettings settings;
    settings.title = options.title;
    settings.size = options.windowSize;
    return settings;
}

// Frames of a fixed length are one tick of 1/N s each, as `escort sim --fps N` steps; the wall
// clock's are counted in milliseconds (FramePlay.h).
std::int64_t ticksPerSecond(const WindowedPlayOptions& options)
{
    return options.replay ? options.replay->start.ticksPerSecond : options.fixedFps ? *options.fixedFps : 1000;
}

// Everything a game in a window holds from its first frame to its last, one frame a call.
class WindowedGame final : public platform::FramePlayer {
public:
    explicit WindowedGame(const WindowedPlayOptions& options)
        : options_(options),
          window_(windowSettings(options)),
          renderer_(drawingSettings()),
          game_(windowSession(options, Vec2(window_.drawableSize()))),
          engine_(game_.engine()),
          ticks_(ticksPerSecond(options)),
          drawer_(window_, renderer_),
          script_(options.input),
          mouse_(engine_, window_),
          watched_(options.watch),
          clockTicks_(double(SDL_GetPerformanceFrequency()))
    {
        for (const auto& notice : game_.outcome().notices) std::cerr << notice << "\n";
        feedback_.emplace(engine_.audio(), engine_.pulses(), !options.mute, std::cerr);
        if (options.record && !options.replay)
            recorder_ = std::make_unique<PlayRecorder>(
                options.data, startOf(options, game_, window_, ticks_.perSecond()), std::cerr);
        game_.loadScene(options.replay ? options.replay->start.scene : options.scene);
        engine_.setDrawer(&drawer_);
        if (options.watchAssets) edits_ = std::make_unique<LiveEdits>(engine_, game_.assets(), &std::cerr);
        // The clock starts once the level has loaded: loading is not the first frame's.
        started_ = SDL_GetPerformanceCounter();
        frames_ = FrameClock(double(started_) / clockTicks_);
    }

    bool playFrame() override
    {
        try {
            return playOneFrame();
        } catch (const std::exception& e) {
            if (recorder_) recorder_->stoppedBy(e, played_);
            throw;
        }
    }

    void finish() override
    {
        if (recorder_) recorder_->end();
    }

    Cost lastCost() const override { return cost_; }

private:
    bool playOneFrame()
    {
        const WindowedPlayOptions& options = options_;
        bool playing = true;
        Pointer& pointer = engine_.pointer();
        startFrame(pointer);
        pointer.pixelsPerPoint = pixelsPerPointOf(window_);
        if (!options.replay) script_.play(played_, mouse_);
        window_.pollEvents(events_);
        for (const platform::WindowEvent& event : events_) {
            if (event.type == platform::WindowEventType::Quit) playing = false;
            if (event.type == platform::WindowEventType::Resized) resized_ = event.size;
            if (event.type == platform::WindowEventType::OverlayKey) drawer_.overlay().toggle();
            // Away while out of sight or out of focus; a window shown again, or a finger put down
            // on it, has its player back, whether or not the desktop gave it the focus again.
            if (event.type == platform::WindowEventType::Hidden) hidden_ = true;
            if (event.type == platform::WindowEventType::FocusLost) unfocused_ = true;
            if (event.type == platform::WindowEventType::Shown) hidden_ = unfocused_ = false;
            if (event.type == platform::WindowEventType::FocusGained ||
                event.type == platform::WindowEventType::PointerDown)
                unfocused_ = false;
            // A finger on the overlay's panels is the designer's, not the game's.
            if (debug::Overlay* overlay = drawer_.overlayIfMade(); overlay && overlay->take(event)) continue;
            if (!options.replay) applyToPointer(event, pointer);
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        if (hidden_ || unfocused_)
            frames_.goAway();
        else
            frames_.comeBack(double(now) / clockTicks_);
        // Away from the player the game stands: no frame, its clock stopped where it was.
        const std::optional<double> real = frames_.frame(double(now) / clockTicks_);
        if (!real) {
            platform::restBetweenFrames(0.05);
            if (options.quitAfter && !options.fixedFps && double(now - started_) / clockTicks_ >= *options.quitAfter)
                playing = false;
            return playing;
        }
        // What reaches the game this frame, as the recording keeps it and a replay gives it back.
        PlayedFrame frame;
        if (options.replay) {
            if (replayed_ >= options.replay->frames.size() ||
                (options.replayUntil && played_ >= *options.replayUntil - 1e-9))
                return false;
            frame = options.replay->frames[replayed_++];
            if (frame.editsReloaded) engine_.reloadSceneFromEditedFiles();
        } else {
            frame.ticks = options.fixedFps ? 1 : ticks_.take(*real);
            frame.pointer = pointer;
            frame.screen = std::exchange(resized_, std::nullopt);
            frame.editsReloaded = edits_ && edits_->betweenFrames();
            if (edits_) drawer_.setProblems(edits_->problems());
            if (recorder_) recorder_->add(frame);
        }
        escort::playFrame(engine_, frame, ticks_.perSecond());
        watched_.trace(engine_);
        game_.stopIfTraceFailed();
        played_ += frameSeconds(frame.ticks, ticks_.perSecond());
        game_.outcome().frames += 1;
        game_.outcome().seconds = played_;
        if (recorder_) recorder_->afterFrame(game_.outcome(), played_);
        const double spent = double(SDL_GetPerformanceCounter() - now) / clockTicks_;
        cost_ = {spent - drawer_.drawSeconds(), drawer_.drawSeconds()};
        if (debug::Overlay* overlay = drawer_.overlayIfMade())
            overlay->addFrameTime({float(cost_.simulation * 1000.0), float(cost_.drawing * 1000.0)});
        window_.present();
        feedback_->update();
        // A recording shown in a window keeps to its own frames' lengths.
        const double length = options.replay ? frameSeconds(frame.ticks, ticks_.perSecond()) : 1.0 / 60.0;
        // Without vsync, keep to about 60 frames a second rather than spinning; frames of a
        // fixed length run as fast as they can be drawn.
        if (!options.fixedFps && (options.replay || SDL_GL_GetSwapInterval() == 0)) {
            const double spent = double(SDL_GetPerformanceCounter() - now) / clockTicks_;
            if (spent < length) platform::restBetweenFrames(length - spent);
        }
        const double elapsed = options.fixedFps ? played_ : double(now - started_) / clockTicks_;
        if (options.quitAfter && elapsed >= *options.quitAfter) playing = false;
        return playing;
    }

    const WindowedPlayOptions options_;
    platform::Window window_;
    render::Renderer renderer_;
    Session game_;
    Engine& engine_;
    // Sound and pulses start with the window; the sounds are made once the first frame is shown.
    std::optional<FeedbackDevices> feedback_;
    FrameTicks ticks_;
    std::unique_ptr<PlayRecorder> recorder_;
    WindowDrawer drawer_;
    std::unique_ptr<LiveEdits> edits_;
    std::vector<platform::WindowEvent> events_;
    ScriptedFinger script_;
    ScriptedMouse mouse_;
    WatchedObjects watched_;
    const double clockTicks_;
    Uint64 started_ = 0;
    FrameClock frames_{0.0};
    bool hidden_ = false, unfocused_ = false;
    std::optional<glm::ivec2> resized_;  // reaches the game with its next frame
    std::size_t replayed_ = 0;  // frames of the recording played
    double played_ = 0.0;  // seconds of game run, by the frames' own lengths
    Cost cost_;
};

}  // namespace

int playInWindow(const WindowedPlayOptions& options)
{
    platform::handFramesOver(std::make_unique<WindowedGame>(options));
    return 0;
}

}  // namespace escort
