// `escort shot`: one frame of a scene at a moment of its run, as a PNG.
#include <cmath>
#include <iostream>
#include <memory>

#include "command/Checks.h"
#include "command/Command.h"
#include "command/RunArgs.h"
#include "engine/app/FrameCapture.h"

namespace escort::command {

namespace {

namespace fs = std::filesystem;

struct ShotArgs {
    RunArgs run;
    double at = 0.0;
    std::string output;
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
}

int Shot::run()
{
    const ShotArgs& args = args_;
    const RunOptions options = runOptions(args.run);
    const std::vector<ScheduledResult> results = scheduledResults(args.run);
    const std::unique_ptr<HeadlessRun> started = startRun(options, results);
    HeadlessRun& run = *started;
    FrameCapture capture(glm::ivec2(options.screen));
    run.engine().setDrawer(&capture);
    const std::unique_ptr<Pilot> pilot = args.run.bot ? pilotNamed(args.run.scene, "bot") : nullptr;
    if (pilot) run.setBeforeFrame([&pilot](HeadlessRun& r) { pilot->beforeFrame(r); });
    // The frame shown at `at` is the last one that began at or before it.
    const auto frames = static_cast<std::uint64_t>(std::floor(args.at * args.run.fps + 1e-9));
    for (std::uint64_t i = 0; i < frames; ++i) run.step();
    capture.shootNextFrame(fs::path(args.output));
    run.step();
    if (capture.shotsWritten() != 1) {
        std::cerr << "escort: cannot write " << args.output << "\n";
        return 1;
    }
    std::cout << "escort: wrote " << args.output << " (" << capture.size().x << "x" << capture.size().y << ", scene "
              << args.run.scene << " at " << args.at << " s)\n";
    return 0;
}

}  // namespace

std::unique_ptr<Command> addShot(CLI::App& app)
{
    return std::make_unique<Shot>(app);
}

}  // namespace escort::command
