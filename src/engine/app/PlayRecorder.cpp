/*
 * Ties one play to its file: the constructor picks a name, opens a writer and, once that writer is
 * writing, prepares the crash note. writer_ stays null when no file could be named, so the other
 * methods test it first. Per frame, add() comes before the play and afterFrame() after it; the
 * first fault or a stopping error goes through keep().
 */
#include "engine/app/PlayRecorder.h"

#include "engine/app/RecordingFolder.h"

namespace escort {

namespace fs = std::filesystem;

PlayRecorder::PlayRecorder(const fs::path& data, const RecordingStart& start, std::ostream& notices) : notices_(notices)
{
    try {
        file_ = newRecordingFile(data);
    } catch (const fs::filesystem_error& e) {
        notices_ << "escort: this play is not recorded: " << e.code().message() << " ("
                 << recordingsFolder(data).string() << ")\n";
        return;
    }
    writer_ = std::make_unique<RecordingWriter>(file_, start);
    if (!writer_->writing()) {
        sayFailure();
        return;
    }
    // Both names are worked out now, while the folder can still be read.
    crashNote_ = std::make_unique<CrashNote>(file_, keptName(file_), keptPlayToGoFor(file_));
}

void PlayRecorder::sayFailure()
{
    if (failureSaid_ || !writer_ || writer_->failure().empty()) return;
    failureSaid_ = true;
    notices_ << "escort: this play is no longer recorded: " << writer_->failure() << " (" << file_.string() << ")\n";
}

void PlayRecorder::add(const PlayedFrame& frame)
{
    // Once a write has failed nothing more is counted, so frames_ stops at the frame that failed.
    if (!recording()) return;
    writer_->add(frame);
    ++frames_;
    sayFailure();
}

void PlayRecorder::keep()
{
    if (kept_ || !writer_) return;
    kept_ = true;
    // keepRecording returns the old path when the move fails, so file_ still names the real place.
    file_ = keepRecording(file_);
}

void PlayRecorder::afterFrame(const RunOutcome& outcome, double seconds)
{
    // faults counts the whole run, so kept_ is what holds this to one notice.
    if (kept_ || outcome.faults == 0 || !writer_) return;
    keep();
    notices_ << "escort: a fault in play at " << seconds << " s (frame " << frames_ << "); the play is recorded in "
             << file_.string() << " (escort replay " << file_.string() << " --trace - shows it)\n";
}

void PlayRecorder::stoppedBy(const std::exception& error, double seconds)
{
    if (!writer_) return;
    keep();
    notices_ << "escort: the game stopped at " << seconds << " s (frame " << frames_ << "): " << error.what()
             << "; the play up to there is recorded in " << file_.string() << "\n";
}

void PlayRecorder::end()
{
    crashNote_.reset();
    if (writer_) writer_->end();
}

}  // namespace escort
