/*
 * Feeds a recording's frames, in order, to an engine started from that recording's seed, screen
 * and saved state. Progress is summed in whole ticks and turned into seconds only when asked for,
 * so rounding does not build up over a long play.
 */
#include "engine/app/ReplayRun.h"

#include "engine/app/FramePlay.h"

namespace escort {

SessionOptions replaySession(const RecordingStart& start, std::ostream* trace, std::filesystem::path assets)
{
    SessionOptions session;
    session.assets = std::move(assets);
    session.trace = trace;
    session.seed = start.seed;
    session.screen = Vec2(start.screen);
    session.saved.insert(start.saved.begin(), start.saved.end());
    return session;
}

namespace {

SessionOptions namingTheTrace(SessionOptions session, std::string traceName)
{
    session.traceName = std::move(traceName);
    return session;
}

}  // namespace

// recording_ is declared before session_, so it is filled first and the session reads its start
// from there; the parameter has been moved from by then.
ReplayRun::ReplayRun(Recording recording, std::ostream* trace, std::filesystem::path assets, std::string traceName)
    : recording_(std::move(recording)),
      session_(namingTheTrace(replaySession(recording_.start, trace, std::move(assets)), std::move(traceName)))
{
    session_.loadScene(recording_.start.scene);
}

double ReplayRun::time() const noexcept
{
    return frameSeconds(ticks_, recording_.start.ticksPerSecond);
}

double ReplayRun::nextFrameEnds() const noexcept
{
    const std::int64_t next = done() ? 0 : recording_.frames[next_].ticks;
    return frameSeconds(ticks_ + next, recording_.start.ticksPerSecond);
}

void ReplayRun::step()
{
    if (done()) return;
    const PlayedFrame& frame = recording_.frames[next_];
    if (frame.editsReloaded) engine().reloadSceneFromEditedFiles();
    playFrame(engine(), frame, recording_.start.ticksPerSecond);
    ++next_;
    ticks_ += frame.ticks;
    // Updated before the trace check, which may throw, so the outcome counts this frame either
    // way.
    session_.outcome().frames = next_;
    session_.outcome().seconds = time();
    session_.stopIfTraceFailed();
}

// The small margin keeps a time rounded to just under the limit from letting in one more frame.
void ReplayRun::playUntil(double seconds)
{
    while (!done() && time() < seconds - 1e-9) step();
}

}  // namespace escort
