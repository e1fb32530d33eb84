// `escort play`: the game in a window, or headless where no window can open.
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>

#include "command/Checks.h"
#include "command/Command.h"
#include "command/PlayHeadless.h"
#include "command/TraceFile.h"
#include "engine/app/WindowedPlay.h"
#include "engine/platform/Window.h"
#include "engine/store/SaveFile.h"
#include "levels/LevelType.h"

namespace escort::command {

namespace {

namespace fs = std::filesystem;

// An empty text or a zero means the option was not given. The seed is optional instead, because
// its default differs between a window and headless play.
struct PlayArgs {
    std::string scene;  // none: the first level type's in a window; headless, one of each
    std::string data;
    std::string frames;
    bool headless = false;
    double quitAfter = 0.0;
    std::string input;
    int fixedFps = 0;
    std::string trace;
    std::optional<std::uint64_t> seed;
    bool mute = false;
    bool watch = false;
};

class Play final : public Command {
public:
    explicit Play(CLI::App& app);
    int run() override;

private:
    PlayArgs args_;
};

// The help takes the default scene from levelTypes().front(), the same place run() does, so
// reordering the level types changes both together.
Play::Play(CLI::App& app)
    : Command(app.add_subcommand("play", "Play the game: in a window, or headless where there is no display"))
{
    CLI::App& command = options();
    command.add_option("--scene", args_.scene,
        "Level to play: " + levelScenesInWords() + " (default: the " + levelTypes().front().scene +
            " in a window; headless, one of each)");
    command.add_option("--data", args_.data, "Save folder (default: the per-user data folder)");
    command.add_option("--frames", args_.frames,
        "Headless: folder for the PNG frames (default: a new one under the temporary folder)");
    command.add_flag("--headless", args_.headless, "Play headless even where a window could open");
    // 0 passes the check but sets no limit, since run() hands on only values above 0. The upper
    // end, 36000 s, is ten hours.
    command.add_option("--quit-after", args_.quitAfter, "Close the window after this many seconds")
        ->check(finiteBetween(0.0, 36000.0));
    command.add_option("--input", args_.input, "Window: play this input script as mouse events")
        ->check(inputScriptFile());
    // The range starts at 1, which leaves 0 free to mean that frames follow the clock.
    command.add_option("--fixed-fps", args_.fixedFps, "Window: frames of 1/N s whatever the clock says")
        ->check(CLI::Range(1, 1000));
    command.add_option("--trace", args_.trace, "Window: write the trace (JSON lines) to this file");
    command.add_flag("--mute", args_.mute, "Window: open no sound device (headless play is always silent)");
    command.add_flag("--watch", args_.watch, "Window: reload the level when a scene or template file is saved");
    addSeedOption(command, args_.seed,
        "Seed of the random generator (default: a new one each time in a "
        "window, 1 headless)");
}

// Tries the window first unless headless play was asked for, and falls through to the headless
// part when there is no display or the window cannot open. The exit code is that of whichever play
// ran.
int Play::run()
{
    const PlayArgs& args = args_;
    const fs::path data = args.data.empty() ? defaultDataFolder() : fs::path(args.data);
    std::string why;  // said once a level has loaded: a scene that does not load is the one line
    if (!args.headless && displayAvailable()) {
        WindowedPlayOptions options;
        options.title = "Escort";
        options.scene = args.scene.empty() ? levelTypes().front().scene : args.scene;
        options.data = data;
        // Without --seed each window game draws a new number, so two plays differ; give a seed to
        // get the same random numbers again.
        options.seed = args.seed ? *args.seed : std::random_device{}();
        if (args.quitAfter > 0.0) options.quitAfter = args.quitAfter;
        if (!args.input.empty()) options.input = loadInputScript(args.input);
        if (args.fixedFps > 0) options.fixedFps = args.fixedFps;
        options.mute = args.mute;
        options.watchAssets = args.watch;
        // Declared outside the if because the options hold only a pointer to it: the stream has to
        // stay open until playInWindow returns.
        std::ofstream traceFile;
        if (!args.trace.empty()) {
            traceFile = openTraceFile(args.trace);
            options.trace = &traceFile;
            options.traceName = args.trace;
        }
        try {
            // Returns on every normal end of the window play, so the headless part never follows a
            // finished game. Only GraphicsUnavailable is caught; a bad script or scene goes on up
            // to runChosen.
            return playInWindow(options);
        } catch (const platform::GraphicsUnavailable& e) {
            why = std::string("escort: cannot open a window here (") + e.what() + "), so play runs headless.";
        }
    } else if (!args.headless) {
        // With --headless neither branch runs and the reason stays empty, as the player asked for
        // it.
        why =
            "escort: no display here (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are unset), so play runs headless.";
    }
    // Starts from fresh options: of the command line only scene, data, frames and seed reach
    // headless play, and the settings marked "Window:" in the help are left behind.
    HeadlessPlayOptions options;
    // With no scene named, the list keeps the default it has in HeadlessPlayOptions; a named one
    // replaces it whole.
    if (!args.scene.empty()) options.scenes = {args.scene};
    options.data = data;
    if (!args.frames.empty()) options.frames = fs::path(args.frames);
    options.why = why;
    // No random draw here, unlike in the window: without --seed the default of HeadlessPlayOptions
    // stands, so headless runs start from the same seed.
    if (args.seed) options.seed = *args.seed;
    return playHeadless(options, std::cout, std::cerr);
}

}  // namespace

std::unique_ptr<Command> addPlay(CLI::App& app)
{
    return std::make_unique<Play>(app);
}

}  // namespace escort::command
