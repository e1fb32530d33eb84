// `escort replay`: a recorded play played again, headless or in a window, with the trace the
// window wrote.
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "command/Checks.h"
#include "command/Command.h"
#include "command/TraceFile.h"
#include "engine/app/Recording.h"
#include "engine/app/ReplayRun.h"
#include "engine/app/WindowedPlay.h"

namespace escort::command {

namespace {

struct ReplayArgs {
    std::string file;
    std::string trace;
    // Left empty, the whole recording is played; 0 is a valid moment to stop at, so it cannot
    // stand for "not given".
    std::optional<double> until;
    bool window = false;
    bool mute = false;
};

class Replay final : public Command {
public:
    explicit Replay(CLI::App& app);
    int run() override;

private:
    int inWindow(const Recording& recording, std::ostream* trace) const;

    // CLI11 writes the parsed values straight into these fields through the references bound in
    // the constructor, so they must outlive the parse; run() reads them afterwards.
    ReplayArgs args_;
};

Replay::Replay(CLI::App& app)
    : Command(app.add_subcommand("replay", "Play a recorded play again, as it was played, and write its trace"))
{
    CLI::App& command = options();
    command.add_option("file", args_.file, "The recording (in the data folder's recordings/)")
        ->required()
        ->check(recordingFile());
    command.add_option("--trace", args_.trace, "Trace file, or - for standard output");
    command.add_option("--until", args_.until, "Stop at this moment of the play, in seconds")
        ->check(finiteBetween(0.0, 36000.0));
    command.add_flag("--window", args_.window, "Show it in a window, at the pace it was played");
    command.add_flag("--mute", args_.mute, "Window: open no sound device");
}

int Replay::inWindow(const Recording& recording, std::ostream* trace) const
{
    WindowedPlayOptions options;
    options.title = "Escort replay";
    options.scene = recording.start.scene;
    options.seed = recording.start.seed;
    // The window as tall as the play's and of its shape.
    const glm::vec2 screen(recording.start.screen);
    // The height always comes out as 800 and the width follows the recorded shape: 1080x1920 is
    // scaled by 800/1920 to 450x800. Rounding comes before the cast, which would otherwise cut
    // fractions off.
    options.windowSize = glm::ivec2(glm::round(screen * (800.0f / screen.y)));
    options.trace = trace;
    options.traceName = args_.trace == "-" ? "standard output" : args_.trace;
    options.mute = args_.mute;
    options.record = false;
    // Only a pointer is handed over; the recording belongs to run(), which keeps it alive until
    // playInWindow returns.
    options.replay = &recording;
    options.replayUntil = args_.until;
    return playInWindow(options);
}

int Replay::run()
{
    const Recording recording = readRecording(args_.file);
    std::ofstream traceFile;
    // Stays null when no trace was asked for. The file stream is declared out here, not in the
    // branch, because this pointer is used until the end of the function.
    std::ostream* trace = nullptr;
    if (args_.trace == "-") {
        trace = &std::cout;
    } else if (!args_.trace.empty()) {
        traceFile = openTraceFile(args_.trace);
        trace = &traceFile;
    }
    // With the trace on standard output the summary moves to standard error, so the two never mix
    // in one stream.
    std::ostream& out = args_.trace == "-" ? std::cerr : std::cout;
    if (args_.window) return inWindow(recording, trace);

    ReplayRun run(recording, trace, {}, args_.trace == "-" ? "standard output" : args_.trace);
    // Without --until the limit lies a second past the recorded length, 13.5 for a 12.5 s
    // recording, so rounding in the summed frame times cannot cut off the last frame.
    run.playUntil(args_.until ? *args_.until : recording.seconds() + 1.0);
    out << "escort: replayed " << run.framesPlayed() << " of " << recording.frames.size() << " frames (" << run.time()
        << " s of " << recording.seconds() << " s) of " << recording.start.scene << ", seed " << recording.start.seed
        << ", from " << args_.file << "\n";
    if (!recording.ended) out << "  the recording stops where the play stopped: it was never ended\n";
    if (run.outcome().faults > 0) out << "  faults: " << run.outcome().faults << "\n";
    return 0;
}

}  // namespace

std::unique_ptr<Command> addReplay(CLI::App& app)
{
    return std::make_unique<Replay>(app);
}

}  // namespace escort::command
