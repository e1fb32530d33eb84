#pragma once
// A recorded play played again without a window: from the same start, the same frames through
// the same playFrame as the window's, so the game and its trace come out as the window's did.
// The saved state is the recording's, in memory: the player's save is never touched.
#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>

#include "engine/app/Recording.h"
#include "engine/app/Session.h"

namespace escort {

class ReplayRun {
public:
    // Loads the recording's scene; a bad scene file throws LoadError. `assets` empty: the
    // game's own. `traceName` names the trace's file in its errors.
    explicit ReplayRun(Recording recording, std::ostream* trace = nullptr, std::filesystem::path assets = {},
        std::string traceName = {});

    bool done() const noexcept { return next_ >= recording_.frames.size(); }
    std::size_t framesPlayed() const noexcept { return next_; }
    double time() const noexcept;  // seconds of play before the next frame
    double nextFrameEnds() const noexcept;  // seconds of play after it; time() when done
    // Plays the next frame. One after the level was loaded again from edited files loads it
    // again from the files as they are now, and throws LoadError when they do not load; a
    // trace that could not be written throws TraceNotWritten.
    void step();
    // Plays every frame that begins before `seconds`.
    void playUntil(double seconds);

    Engine& engine() noexcept { return session_.engine(); }
    const RunOutcome& outcome() const noexcept { return session_.outcome(); }
    const Recording& recording() const noexcept { return recording_; }

private:
    Recording recording_;
    Session session_;
    std::size_t next_ = 0;
    std::int64_t ticks_ = 0;  // played so far
};

// The session a recording starts from: its seed, screen and saved state, in memory.
SessionOptions replaySession(const RecordingStart& start, std::ostream* trace, std::filesystem::path assets = {});

}  // namespace escort
