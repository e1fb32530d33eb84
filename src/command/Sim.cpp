// `escort sim`: a scene run headless at a fixed frame rate, with scripted input or the bot, a
// JSON-lines trace, PNG frames now and then, the mix a player would hear, and a summary of what
// happened.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "command/Checks.h"
#include "command/Command.h"
#include "command/RunArgs.h"
#include "command/Summary.h"
#include "command/TraceFile.h"
#include "engine/app/FrameCapture.h"
#include "engine/audio/OfflineMix.h"
#include "run/SavedKeys.h"

namespace escort::command {

namespace {

namespace fs = std::filesystem;

// Filled by the command line parser through the bindings made in Sim's constructor, and only read
// once the command runs.
struct SimArgs {
    RunArgs run;
    double seconds = 10;
    // Empty means no trace, and "-" means standard output.
    std::string trace;
    std::vector<std::string> watch;
    std::string frames;  // folder for PNG frames; none when empty
    double every = 1.0;  // seconds between two frames
    bool careless = false;  // a careless bot plays
    int level = 0;  // runner layout to play: its counters preset in memory
    bool watchAssets = false;
    std::string mix;  // file for the mix heard; none when empty
};

// Opens the mix file or throws with the system's reason, where there is one.
std::ofstream openMixFile(const std::string& file)
{
    // Cleared first because a stream need not set errno when it fails; an older value would
    // otherwise be told as the reason.
    errno = 0;
    std::ofstream mix(file, std::ios::binary);
    if (!mix) {
        // Copied at once, since building the message may change errno.
        const int error = errno;
        throw std::runtime_error(
            "cannot write the mix to " + file + (error != 0 ? " (" + std::string(std::strerror(error)) + ")" : ""));
    }
    return mix;
}

class Sim final : public Command {
public:
    explicit Sim(CLI::App& app);
    int run() override;

private:
    SimArgs args_;
};

// The options are bound to fields of args_, so this object has to stay alive and in place until
// parsing is over.
Sim::Sim(CLI::App& app)
    : Command(app.add_subcommand("sim", "Run a scene headless with scripted input; write a JSON-lines trace"))
{
    CLI::App& command = options();
    // Comes first because --level below excludes --data by name, and CLI11 needs that option to
    // exist already.
    addRunOptions(command, args_.run);
    command.add_option("--seconds", args_.seconds, "How long to run")
        ->check(finiteBetween(0.0, 36000.0))
        ->capture_default_str();
    command.add_option("--trace", args_.trace, "Trace file, or - for standard output");
    command.add_option("--watch", args_.watch, "Trace this object's world position every frame");
    command.add_option("--frames", args_.frames, "Write PNG frames of the run into this folder");
    // The lower bound is above zero, so the due time of the next frame always moves forward.
    command.add_option("--every", args_.every, "Seconds between two frames")
        ->check(finiteBetween(0.001, 3600.0))
        ->capture_default_str();
    command.add_flag("--careless", args_.careless, "A careless bot plays: it wanders without looking");
    command.add_option("--level", args_.level, "Runner: play this layout (1 to 10) from a save in memory")
        ->check(CLI::Range(1, 10))
        ->excludes("--data");
    command.add_option("--mix", args_.mix,
        "Write what a player would hear to this file: raw 32-bit float stereo at 48 kHz, as SDL's disk driver does");
    command.add_flag("--watch-assets", args_.watchAssets, "Reload the level when a scene or template file is saved");
}

int Sim::run()
{
    const SimArgs& args = args_;
    RunOptions options = runOptions(args.run);
    options.mustSave = true;
    options.watch = args.watch;
    options.watchAssets = args.watchAssets;
    options.editNews = &std::cerr;
    // A level of 0 means the option was not given. Both counters get the same number, so --level 3
    // presets 3 and 3.
    if (args.level > 0)
        options.saved = {{std::string(kRunnerLevelKey), args.level}, {std::string(kRunnerCycleKey), args.level}};
    // Read before any output file is opened, so a value that does not parse stops the command
    // without touching one.
    const std::vector<ScheduledResult> results = scheduledResults(args.run);

    // Declared ahead of the run, which writes through a pointer to it, so the stream is destroyed
    // after the run.
    std::ofstream traceFile;
    if (args.trace == "-") {
        options.trace = &std::cout;
        options.traceName = "standard output";
    } else if (!args.trace.empty()) {
        traceFile = openTraceFile(args.trace);
        options.trace = &traceFile;
        options.traceName = args.trace;
    }
    const std::unique_ptr<HeadlessRun> started = startRun(options, results);
    HeadlessRun& run = *started;

    // Frames: one at the start and one every `every` seconds of the run, drawn as the game is.
    std::unique_ptr<FrameCapture> capture;
    if (!args.frames.empty()) {
        const fs::path folder(args.frames);
        fs::create_directories(folder);
        capture = std::make_unique<FrameCapture>(glm::ivec2(options.screen));
        run.engine().setDrawer(capture.get());
    }
    std::ofstream mixFile;
    std::unique_ptr<OfflineMix> mix;
    if (!args.mix.empty()) {
        // The stream is declared before the mix that writes to it and so outlives it.
        mixFile = openMixFile(args.mix);
        mix = std::make_unique<OfflineMix>(run.engine().audio(), mixFile);
    }
    std::unique_ptr<Pilot> pilot;
    // With both flags given, the careless bot plays.
    if (args.careless)
        pilot = pilotNamed(args.run.scene, "careless bot");
    else if (args.run.bot)
        pilot = pilotNamed(args.run.scene, "bot");
    double nextFrame = 0.0;
    int frameCount = 0;
    run.setBeforeFrame([&](HeadlessRun& r) {
        // The frame before's sounds, as a device would take them while this one runs.
        if (mix) mix->advance(1.0 / options.fps);
        if (pilot) pilot->beforeFrame(r);
        // The small tolerance lets a frame count as due when summed times land just under the
        // mark.
        if (!capture || r.time() + 1e-9 < nextFrame) return;
        char name[32];
        std::snprintf(name, sizeof name, "frame-%04d.png", frameCount++);
        capture->shootNextFrame(fs::path(args.frames) / name);
        // Moves on from the due time and not from the frame's own, so the spacing does not drift:
        // --every 0.4 at 4 fps shoots at 0, 0.5, 1.0 and 1.25 s.
        nextFrame += args.every;
    });
    run.runFor(args.seconds);
    // When the trace takes standard output, the summary goes to standard error and does not mix
    // with the JSON lines.
    std::ostream& out = args.trace == "-" ? std::cerr : std::cout;
    printSummary(out, run.outcome(), options, run.store().onDisk());
    if (mix) {
        // The hook takes a frame's sounds as the next frame begins; the last frame has no next, so
        // its sounds are taken here.
        mix->advance(1.0 / options.fps);
        out << "  mix: " << mix->secondsWritten() << " s written to " << args.mix << "\n";
        mix.reset();
        // Closing flushes what is still buffered, and a disk that is full may show only then, so
        // the stream is tested after the close.
        mixFile.close();
        if (!mixFile) {
            std::cerr << "escort: cannot write the mix to " << args.mix << "\n";
            return 1;
        }
    }
    if (capture) {
        out << "  frames: " << capture->shotsWritten() << " written to " << args.frames << " (every " << args.every
            << " s)\n";
        for (const auto& file : capture->failedWrites()) std::cerr << "escort: cannot write " << file.string() << "\n";
        // The run itself went through, but one lost frame is enough for exit code 1.
        if (!capture->failedWrites().empty()) return 1;
    }
    return 0;
}

}  // namespace

// The caller owns the command and has to keep it through parsing and running, as the parser writes
// into its fields.
std::unique_ptr<Command> addSim(CLI::App& app)
{
    return std::make_unique<Sim>(app);
}

}  // namespace escort::command
