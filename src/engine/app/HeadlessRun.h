#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/LiveEdits.h"
#include "engine/app/RunOutcome.h"
#include "engine/app/Session.h"
#include "engine/app/WatchedObjects.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScriptedFinger.h"

namespace escort {

struct RunOptions {
    std::string scene;  // a name under assets/scenes/, or a path
    std::filesystem::path assets;  // empty: the game's own assets folder
    std::optional<std::filesystem::path> data;  // save folder; none: saved state in memory
    bool mustSave = false;  // with another copy of the game on `data`, stop rather than play unsaved
    int fps = 60;
    std::uint64_t seed = 1;
    Vec2 screen{1080.0f, 1920.0f};
    std::vector<InputEvent> input;  // the finger's script
    std::string inputName = "input";  // the script, as its errors name it
    std::vector<std::string> watch;  // objects whose positions go to the trace
    std::ostream* trace = nullptr;
    std::string traceName;  // the trace's file, as its errors name it
    std::map<std::string, std::int32_t> saved;  // written to the store before the scene loads
    // Scene and template files saved while it runs are checked, and the level loads again from
    // them when they are good (LiveEdits.h); `editNews` hears of each.
    bool watchAssets = false;
    std::ostream* editNews = nullptr;
};

// The game without a window, at a fixed frame rate, driven by an input script: for `escort sim`,
// tests and tools. Deterministic: the same options give the same trace.
class HeadlessRun {
public:
    explicit HeadlessRun(RunOptions options);
    ~HeadlessRun();

    void step();  // one frame; a trace that could not be written throws TraceNotWritten
    void runFor(double seconds);  // whole frames until `seconds` more have passed
    Engine& engine() noexcept { return session_.engine(); }
    const Engine& engine() const noexcept { return session_.engine(); }
    KeyValueStore& store() noexcept { return session_.store(); }
    Analytics& analytics() noexcept { return session_.analytics(); }
    const RunOutcome& outcome() const noexcept { return session_.outcome(); }
    const RunOptions& options() const noexcept { return options_; }
    double time() const noexcept { return double(frame_) / options_.fps; }
    std::uint64_t seed() const noexcept { return options_.seed; }
    // The designer's edits, when the run watches the assets.
    const LiveEdits* liveEdits() const noexcept { return edits_.get(); }

    // Called at the start of each frame at time `time()`, before input; tools use it to act on
    // the game at set moments.
    void setBeforeFrame(std::function<void(HeadlessRun&)> hook) { beforeFrame_ = std::move(hook); }
    // Runs `action` once, at the start of the first frame at or after `time` (unscaled seconds
    // since the run began), before that frame's input. Actions due together run in the order
    // they were given.
    void at(double time, std::function<void(HeadlessRun&)> action);

    // Adds a finger event to the script, in its place by time; one due now applies this frame.
    // A player standing in for the script (the autoplay) feeds its moves this way.
    void addInput(InputEvent event);

private:
    void applyInput();

    RunOptions options_;
    Session session_;
    ScriptedFinger finger_;
    std::uint64_t frame_ = 0;
    WatchedObjects watched_;
    std::function<void(HeadlessRun&)> beforeFrame_;
    struct TimedAction {
        double time;
        std::function<void(HeadlessRun&)> action;
    };
    std::vector<TimedAction> timed_;
    std::unique_ptr<LiveEdits> edits_;
};

}  // namespace escort
