/*
 * Plays a game frame by frame at a fixed step, with scripted input in place of a player. Each step
 * takes in edited files, the hook, the timed actions and then the finger's events, and only after
 * them runs the engine, so all of these act on the frame about to run. Time is the frame count
 * divided by the rate, so rounding does not pile up over a long run.
 */
#include "engine/app/HeadlessRun.h"

#include <cmath>
#include <stdexcept>

#include "engine/input/TapTargets.h"

namespace escort {

namespace {

SessionOptions sessionOptions(const RunOptions& options)
{
    // Checked while the session's options are being made, before time() or step() can divide by
    // the rate.
    if (options.fps <= 0) throw std::invalid_argument("the frame rate must be at least 1");
    return {.data = options.data,
        .saving = options.mustSave ? Saving::Required : Saving::IfItCan,
        .assets = options.assets,
        .trace = options.trace,
        .traceName = options.traceName,
        .seed = options.seed,
        .screen = options.screen,
        .saved = options.saved};
}

// The script's finger on the pointer the game reads; a tap aims at the named object's button.
class PointerHand {
public:
    PointerHand(Engine& engine, const std::string& scriptName) : engine_(engine), scriptName_(scriptName) { }

    void press(Vec2 at) { escort::press(engine_.pointer(), at); }
    void move(Vec2 at) { escort::move(engine_.pointer(), at); }
    void release() { escort::release(engine_.pointer()); }
    bool tap(const InputEvent& e)
    {
        const std::optional<Vec2> at = tapPointOf(engine_, e.target);
        if (!at)
            throw InputScriptError(scriptName_ + ":" + std::to_string(e.line) + ": nothing named \"" + e.target +
                "\" can be tapped at " + std::to_string(e.time) + " s");
        escort::tap(engine_.pointer(), *at);
        return true;
    }

private:
    Engine& engine_;
    const std::string& scriptName_;
};

}  // namespace

HeadlessRun::HeadlessRun(RunOptions options)
    : options_(std::move(options)),
      session_(sessionOptions(options_)),
      finger_(std::move(options_.input)),
      watched_(options_.watch)
{
    session_.loadScene(options_.scene);
    if (options_.watchAssets) edits_ = std::make_unique<LiveEdits>(engine(), session_.assets(), options_.editNews);
}

HeadlessRun::~HeadlessRun() = default;

void HeadlessRun::addInput(InputEvent event)
{
    finger_.add(std::move(event));
}

void HeadlessRun::applyInput()
{
    startFrame(engine().pointer());
    PointerHand hand(engine(), options_.inputName);
    finger_.play(time(), hand);
}

void HeadlessRun::at(double time, std::function<void(HeadlessRun&)> action)
{
    timed_.push_back({time, std::move(action)});
}

void HeadlessRun::step()
{
    if (edits_) edits_->betweenFrames();
    if (beforeFrame_) beforeFrame_(*this);
    // The slack lets an action set for 0.1 + 0.2, a hair above 0.3 in doubles, run on frame 18 at
    // 60 fps rather than a frame late.
    const double now = time() + 1e-9;
    for (std::size_t i = 0; i < timed_.size();) {
        if (timed_[i].time <= now) {
            // Taken out of the list before it runs, since an action may call at() and move the
            // list's storage. The index stays, as the next entry has slid into its place.
            const auto action = std::move(timed_[i].action);
            timed_.erase(timed_.begin() + static_cast<std::ptrdiff_t>(i));
            action(*this);
        } else {
            ++i;
        }
    }
    applyInput();
    engine().runFrame(1.0 / options_.fps);
    watched_.trace(engine());
    ++frame_;
    session_.outcome().frames = frame_;
    session_.outcome().seconds = time();
    session_.stopIfTraceFailed();
}

void HeadlessRun::runFor(double seconds)
{
    // Rounded to the nearest whole frame: 0.11 s at 60 fps is 6.6, so 7 frames.
    const auto frames = static_cast<std::uint64_t>(std::llround(seconds * options_.fps));
    for (std::uint64_t i = 0; i < frames; ++i) step();
}

}  // namespace escort
