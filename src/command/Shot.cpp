// `escort shot`: one frame of a scene at a moment of its run, as a PNG.
#include <cmath>
#include <iostream>
#include <memory>

#include "command/Checks.h"
#include "command/Command.h"
#include "command/RunArgs.h"
#include "engine/app/FrameCapture.h"
#include "engine/app/Recording.h"
#include "engine/app/ReplayRun.h"
#include "engine/debug/OverlayOnShots.h"

namespace escort::command {

namespace {

namespace fs = std::filesystem;

struct ShotArgs {
    RunArgs run;
    double at = 0.0;
    std::string output;
    std::string replay;  // a recording: its moment `at` instead of a run
    bool overlay = false;
};

class Shot final : public Command {
public:
    explicit Shot(CLI::App& app);
    int run() override;

private:
    ShotArgs args_;
};

Shot::Shot(CLI::App& app)
    : Command(app.add_subcommand("shot", "Draw one frame of a scene at a moment of its run into a PNG"))
{
    CLI::App& command = options();
    addRunOptions(command, args_.run);
    command.add_option("--at", args_.at, "Seconds into the run")
        ->check(finiteBetween(0.0, 36000.0))
        ->capture_default_str();
    command.add_option("-o,--output", args_.output, "The PNG to write")->required();
    command.add_option("--replay", args_.replay, "Draw this recorded play at --at instead of a run")
        ->check(recordingFile());
    command.add_flag("--overlay", args_.overlay, "Draw the look inside (F3 in a window) over the frame");
}

// The exit code of a shot just taken of `what`, and a line that says what it wrote.
int saidWhatWasWritten(const FrameCapture& capture, const ShotArgs& args, const std::string& what)
{
    if (capture.shotsWritten() != 1) {
        std::cerr << "escort: cannot write " << args.output << "\n";
        return 1;
    }
    std::cout << "escort: wrote " << args.output << " (" << capture.size().x << "x" << capture.size().y << ", " << what
              << " at " << args.at << " s)\n";
    return 0;
}

// The frame of a recorded play shown at `at`: the last one that began at or before it.
int shootReplay(const ShotArgs& args)
{
    ReplayRun run(readRecording(args.replay));
    FrameCapture capture(run.recording().start.screen);
    run.engine().setDrawer(&capture);
    std::unique_ptr<debug::Overlay> overlay;
    if (args.overlay) debug::showOverlayOnShots(capture, overlay);
    while (!run.done() && run.nextFrameEnds() <= args.at + 1e-9) run.step();
    if (run.done()) {
        std::cerr << "escort: the recording ends at " << run.time() << " s, before " << args.at << " s\n";
        return 2;
    }
    capture.shootNextFrame(fs::path(args.output));
    run.step();
    return saidWhatWasWritten(capture, args, args.replay);
}

int Shot::run()
{
    const ShotArgs& args = args_;
    if (!args.replay.empty()) return shootReplay(args);
    const RunOptions options = runOptions(args.run);
    const std::vector<ScheduledResult> results = scheduledResults(args.run);
    const std::unique_ptr<HeadlessRun> started = startRun(options, results);
    HeadlessRun& run = *started;
    FrameCapture capture(glm::ivec2(options.screen));
    run.engine().setDrawer(&capture);
    std::unique_ptr<debug::Overlay> overlay;
    if (args.overlay) debug::showOverlayOnShots(capture, overlay);
    const std::unique_ptr<Pilot> pilot = args.run.bot ? pilotNamed(args.run.scene, "bot") : nullptr;
    if (pilot) run.setBeforeFrame([&pilot](HeadlessRun& r) { pilot->beforeFrame(r); });
    // The frame shown at `at` is the last one that began at or before it.
    const auto frames = static_cast<std::uint64_t>(std::floor(args.at * args.run.fps + 1e-9));
    for (std::uint64_t i = 0; i < frames; ++i) run.step();
    capture.shootNextFrame(fs::path(args.output));
    run.step();
    return saidWhatWasWritten(capture, args, "scene " + args.run.scene);
}

}  // namespace

std::unique_ptr<Command> addShot(CLI::App& app)
{
    return std::make_unique<Shot>(app);
}

}  // namespace escort::command
