#pragma once
// The recording of a play in a window (Recording.h), in the data folder's recordings/: made as
// the play starts, written frame by frame, ended with it. A fault, an error or a crash keeps
// it apart from the plays that are removed in time and says where it is. A folder that cannot
// be written makes no recording: the player is told once and plays on.
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "engine/app/CrashNote.h"
#include "engine/app/Recording.h"
#include "engine/app/RunOutcome.h"

namespace escort {

class PlayRecorder {
public:
    PlayRecorder(const std::filesystem::path& data, const RecordingStart& start, std::ostream& notices);

    // Before the frame is played, so that a crash in it finds it recorded.
    void add(const PlayedFrame& frame);
    // After a frame: the play's first fault keeps its recording, and says where it is.
    void afterFrame(const RunOutcome& outcome, double seconds);
    // The play stopped on an error: its recording is kept, and says where it is.
    void stoppedBy(const std::exception& error, double seconds);
    void end();

    bool recording() const noexcept { return writer_ && writer_->writing(); }
    // Where the recording is now; empty when there is none.
    std::filesystem::path file() const { return writer_ ? file_ : std::filesystem::path(); }
    std::uint64_t bytes() const noexcept { return writer_ ? writer_->bytes() : 0; }

private:
    void keep();
    void sayFailure();

    std::ostream& notices_;
    std::filesystem::path file_;
    std::unique_ptr<RecordingWriter> writer_;
    std::unique_ptr<CrashNote> crashNote_;
    std::uint64_t frames_ = 0;
    bool kept_ = false;
    bool failureSaid_ = false;
};

}  // namespace escort
