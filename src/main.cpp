// The `escort` command: play, simulate headless, check the assets, look into the saved state.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>

#include <CLI/CLI.hpp>

#include "bot/AutoPlayer.h"
#include "bot/Balance.h"
#include "bot/BalanceChart.h"
#include "bot/BalanceTable.h"
#include "engine/app/AssetCheck.h"
#include "engine/app/FrameCapture.h"
#include "engine/app/HeadlessPlay.h"
#include "engine/app/HeadlessRun.h"
#include "engine/app/Pilot.h"
#include "engine/app/WindowedPlay.h"
#include "engine/assets/LoadError.h"
#include "engine/core/Fault.h"
#include "engine/render/Window.h"
#include "engine/store/SaveFile.h"
#include "engine/store/SqliteStore.h"
#include "results/EASY.h"

namespace {

using namespace escort;
namespace fs = std::filesystem;

const char* const kSavedKeys[] = {"money", "level", "vibro", "sound", "levelScore", "levelNumScore"};

struct SimArgs {
    std::string scene = "runner";
    double seconds = 10;
    int fps = 60;
    std::uint64_t seed = 1;
    std::string data;
    std::string input;
    std::string trace;
    std::vector<std::string> watch;
    std::string screen = "1080x1920";
    std::string frames;  // folder for PNG frames; none when empty
    double every = 1.0;  // seconds between two frames
    std::vector<std::string> complete;  // "T,DELAY,MONEY,MULTIPLIER"
    std::vector<std::string> fail;  // "T,DELAY"
    bool bot = false;  // the autoplay bot plays
    bool careless = false;  // ... without looking
    int level = 0;  // runner layout to play: its counters preset in memory
};

struct PlayArgs {
    std::string scene;  // none: the runner in a window; headless, a runner and a dome level
    std::string data;
    std::string frames;
    bool headless = false;
    double quitAfter = 0.0;
    std::string input;
    int fixedFps = 0;
    std::string trace;
    std::optional<std::uint64_t> seed;
    bool mute = false;
};

struct ShotArgs {
    std::string scene = "runner";
    double at = 0.0;
    std::string output;
    std::string input;
    std::string data;
    std::uint64_t seed = 1;
    int fps = 60;
    std::string screen = "1080x1920";
    std::vector<std::string> complete;
    std::vector<std::string> fail;
    bool bot = false;
};

// A level result to hand to the result facade at a set moment of a headless run.
struct ScheduledResult {
    double time = 0;
    bool completed = false;
    float delay = 0;
    std::int32_t money = 0;
    float multiplier = 0;
};

ScheduledResult parseResult(const std::string& option, const std::string& text, bool completed)
{
    std::vector<double> numbers;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        std::size_t used = 0;
        double value = 0;
        try {
            value = std::stod(part, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used == 0 || used != part.size() || !std::isfinite(value))
            throw CLI::ValidationError(option, "\"" + part + "\" is not a number");
        numbers.push_back(value);
    }
    const std::size_t wanted = completed ? 4 : 2;
    if (numbers.size() != wanted || text.back() == ',')
        throw CLI::ValidationError(
            option, completed ? "expected T,DELAY,MONEY,MULTIPLIER, e.g. 1,1.0,37,3" : "expected T,DELAY, e.g. 1,0.1");
    ScheduledResult r;
    r.time = numbers[0];
    r.completed = completed;
    r.delay = static_cast<float>(numbers[1]);
    if (r.time < 0 || r.time > 36000 || std::abs(numbers[1]) > 36000)
        throw CLI::ValidationError(option, "times must be from 0 to 36000 seconds");
    if (completed) {
        if (numbers[2] != std::floor(numbers[2]) || std::abs(numbers[2]) > 2147483647.0)
            throw CLI::ValidationError(option, "the money must be a whole 32-bit number");
        r.money = static_cast<std::int32_t>(numbers[2]);
        if (std::abs(numbers[3]) > 1e30) throw CLI::ValidationError(option, "the multiplier is out of range");
        r.multiplier = static_cast<float>(numbers[3]);
    }
    return r;
}

// Calls the result facade as a level would, from outside any hook: a fault it raises (no
// finish menu yet) is counted and traced the way a hook's would be.
void scheduleResult(HeadlessRun& run, const ScheduledResult& r)
{
    run.at(r.time, [r](HeadlessRun& self) {
        try {
            if (r.completed)
                EASY::Complete(r.delay, r.money, r.multiplier);
            else
                EASY::Fail(r.delay);
        } catch (const Fault& fault) {
            self.engine().reportFault(
                fault.kind(), r.completed ? "escort sim --complete" : "escort sim --fail", fault.what());
        }
    });
}

// CLI11's ranges let "nan" through (and a run of nan seconds never ends), and it reads "-1" or
// thirty digits into an unsigned seed as 2^64 - 1 without a word.
CLI::Validator finiteNumber()
{
    return CLI::Validator(
        [](std::string& text) -> std::string {
            try {
                std::size_t used = 0;
                if (std::isfinite(std::stod(text, &used)) && used == text.size()) return "";
            } catch (const std::exception&) {
            }
            return "\"" + text + "\" is not a finite number";
        },
        "FINITE");
}

CLI::Validator wholeSeed()
{
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::uint64_t value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || error != std::errc() || end != text.data() + text.size())
                return "\"" + text + "\" is not a whole number from 0 to 18446744073709551615";
            return "";
        },
        "SEED");
}

Vec2 parseScreen(const std::string& text)
{
    int w = 0, h = 0;
    char x = 0;
    std::istringstream in(text);
    if (!(in >> w >> x >> h) || x != 'x' || w < 16 || h < 16 || w > 16384 || h > 16384 || !in.eof())
        throw CLI::ValidationError("--screen", "expected WIDTHxHEIGHT in pixels, e.g. 1080x1920");
    return {float(w), float(h)};
}

int runSim(const SimArgs& args)
{
    RunOptions options;
    options.scene = args.scene;
    options.fps = args.fps;
    options.seed = args.seed;
    options.screen = parseScreen(args.screen);
    options.watch = args.watch;
    if (!args.data.empty()) options.data = fs::path(args.data);
    options.mustSave = true;
    if (!args.input.empty()) {
        options.input = loadInputScript(args.input);
        options.inputName = args.input;
    }
    if (args.level > 0) options.saved = {{"levelScore", args.level}, {"levelNumScore", args.level}};
    std::vector<ScheduledResult> results;
    for (const auto& text : args.complete) results.push_back(parseResult("--complete", text, true));
    for (const auto& text : args.fail) results.push_back(parseResult("--fail", text, false));

    std::ofstream traceFile;
    if (args.trace == "-") {
        options.trace = &std::cout;
    } else if (!args.trace.empty()) {
        traceFile.open(args.trace);
        if (!traceFile) throw std::runtime_error("cannot write the trace to " + args.trace);
        options.trace = &traceFile;
    }
    HeadlessRun run(options);
    for (const ScheduledResult& r : results) scheduleResult(run, r);
    for (const auto& notice : run.summary().notices) std::cerr << notice << "\n";

    // Frames: one at the start and one every `every` seconds of the run, drawn as the game is.
    std::unique_ptr<FrameCapture> capture;
    if (!args.frames.empty()) {
        const fs::path folder(args.frames);
        fs::create_directories(folder);
        capture = std::make_unique<FrameCapture>(glm::ivec2(options.screen));
        run.engine().setDrawer(capture.get());
    }
    std::unique_ptr<Pilot> pilot;
    if (args.careless)
        pilot = makePilot(args.scene, "careless bot");
    else if (args.bot)
        pilot = makePilot(args.scene, "bot");
    double nextFrame = 0.0;
    int frameCount = 0;
    run.setBeforeFrame([&](HeadlessRun& r) {
        if (pilot) pilot->beforeFrame(r);
        if (!capture || r.time() + 1e-9 < nextFrame) return;
        char name[32];
        std::snprintf(name, sizeof name, "frame-%04d.png", frameCount++);
        capture->shootNextFrame(fs::path(args.frames) / name);
        nextFrame += args.every;
    });
    run.runFor(args.seconds);
    std::ostream& out = args.trace == "-" ? std::cerr : std::cout;
    printSummary(out, run.summary(), options);
    if (capture) {
        out << "  frames: " << capture->shotsWritten() << " written to " << args.frames << " (every " << args.every
            << " s)\n";
        for (const auto& file : capture->failedWrites()) std::cerr << "escort: cannot write " << file.string() << "\n";
        if (!capture->failedWrites().empty()) return 1;
    }
    return 0;
}

struct BalanceArgs {
    std::string levels = "1-10";
    int runs = 20;
    std::uint64_t seed = 1;
    bool noDome = false;
    bool noCareless = false;
    std::string csv = "balance.csv";
    std::string chart = "balance.png";
};

// The bot plays every layout and the dome level many times; the table says how they play.
int runBalanceCommand(const BalanceArgs& args)
{
    bot::BalanceOptions options;
    try {
        options.levels = bot::parseLevels(args.levels);
    } catch (const std::invalid_argument& e) {
        std::cerr << "escort: --levels: " << e.what() << "\n";
        return 2;
    }
    options.runs = args.runs;
    options.seed = args.seed;
    options.dome = !args.noDome;
    options.careless = !args.noCareless;
    const bot::BalanceReport report =
        bot::runBalance(options, [](const std::string& line) { std::cerr << "escort balance: " << line << "\n"; });
    bot::printBalanceTable(std::cout, report);
    if (!args.csv.empty()) {
        std::ofstream file(args.csv);
        bot::writeBalanceCsv(file, report);
        if (!file) {
            std::cerr << "escort: cannot write " << args.csv << "\n";
            return 1;
        }
        std::cout << "table written to " << args.csv << "\n";
    }
    if (!args.chart.empty()) {
        try {
            if (!bot::saveBalanceChart(report, args.chart)) {
                std::cerr << "escort: cannot write " << args.chart << "\n";
                return 1;
            }
            std::cout << "chart drawn in " << args.chart << "\n";
        } catch (const render::GraphicsUnavailable& e) {
            std::cerr << "escort: no chart: this machine cannot draw (" << e.what() << ")\n";
        }
    }
    return 0;
}

// One frame of a scene at a moment of its run, as a PNG.
int runShot(const ShotArgs& args)
{
    RunOptions options;
    options.scene = args.scene;
    options.fps = args.fps;
    options.seed = args.seed;
    options.screen = parseScreen(args.screen);
    if (!args.data.empty()) options.data = fs::path(args.data);
    if (!args.input.empty()) options.input = loadInputScript(args.input);
    HeadlessRun run(options);
    for (const auto& text : args.complete) scheduleResult(run, parseResult("--complete", text, true));
    for (const auto& text : args.fail) scheduleResult(run, parseResult("--fail", text, false));
    for (const auto& notice : run.summary().notices) std::cerr << notice << "\n";
    FrameCapture capture(glm::ivec2(options.screen));
    run.engine().setDrawer(&capture);
    const std::unique_ptr<Pilot> pilot = args.bot ? makePilot(args.scene, "bot") : nullptr;
    if (pilot) run.setBeforeFrame([&pilot](HeadlessRun& r) { pilot->beforeFrame(r); });
    // The frame shown at `at` is the last one that began at or before it.
    const auto frames = static_cast<std::uint64_t>(std::floor(args.at * args.fps + 1e-9));
    for (std::uint64_t i = 0; i < frames; ++i) run.step();
    capture.shootNextFrame(fs::path(args.output));
    run.step();
    if (capture.shotsWritten() != 1) {
        std::cerr << "escort: cannot write " << args.output << "\n";
        return 1;
    }
    std::cout << "escort: wrote " << args.output << " (" << capture.size().x << "x" << capture.size().y << ", scene "
              << args.scene << " at " << args.at << " s)\n";
    return 0;
}

int runPlay(const PlayArgs& args)
{
    const fs::path data = args.data.empty() ? defaultDataFolder() : fs::path(args.data);
    if (!args.headless && displayAvailable()) {
        WindowedPlayOptions options;
        options.scene = args.scene.empty() ? "runner" : args.scene;
        options.data = data;
        options.seed = args.seed ? *args.seed : std::random_device{}();
        if (args.quitAfter > 0.0) options.quitAfter = args.quitAfter;
        if (!args.input.empty()) options.input = loadInputScript(args.input);
        if (args.fixedFps > 0) options.fixedFps = args.fixedFps;
        options.mute = args.mute;
        std::ofstream traceFile;
        if (!args.trace.empty()) {
            traceFile.open(args.trace);
            if (!traceFile) throw std::runtime_error("cannot write the trace to " + args.trace);
            options.trace = &traceFile;
        }
        try {
            return playInWindow(options);
        } catch (const render::GraphicsUnavailable& e) {
            std::cout << "escort: cannot open a window here (" << e.what() << "), so play runs headless.\n";
        }
    } else if (!args.headless) {
        std::cout << "escort: no display here (DISPLAY and WAYLAND_DISPLAY are unset), so play runs headless.\n";
    }
    HeadlessPlayOptions options;
    if (!args.scene.empty()) options.scenes = {args.scene};
    options.data = data;
    options.frames = args.frames.empty() ? fs::temp_directory_path() / "escort-play" : fs::path(args.frames);
    if (args.seed) options.seed = *args.seed;
    return playHeadless(options, std::cout, std::cerr);
}

int printStore(const std::string& data)
{
    const fs::path folder = data.empty() ? defaultDataFolder() : fs::path(data);
    const fs::path file = saveFilePath(folder);
    std::cout << "saved state in " << file.string() << "\n";
    if (!fs::exists(file)) {
        std::cout << "  (no save yet)\n";
        return 0;
    }
    // Looking changes nothing, in a folder that cannot be written too: the main file alone when
    // no write-ahead log is beside it, else the file with its log.
    const SqliteStore store = [&] {
        fs::path log = file;
        log += "-wal";
        if (!fs::exists(log)) return SqliteStore(file, SqliteDatabase::Opening::Immutable);
        try {
            return SqliteStore(file, SqliteDatabase::Opening::ReadOnly);
        } catch (const std::exception&) {
            return SqliteStore(file, SqliteDatabase::Opening::Immutable);
        }
    }();
    for (const char* key : kSavedKeys) {
        std::cout << "  " << key << ": ";
        if (store.has(key))
            std::cout << store.read(key) << "\n";
        else
            std::cout << "absent\n";
    }
    return 0;
}

int printAnalytics(const std::string& data)
{
    const fs::path folder = data.empty() ? defaultDataFolder() : fs::path(data);
    OpenedOutbox opened = openOutbox(folder);
    if (!opened.notice.empty()) std::cerr << opened.notice << "\n";
    const auto events = opened.outbox->events();
    std::cout << "analytics outbox in " << (folder / "analytics.db").string() << ": " << events.size() << " events\n";
    for (const auto& e : events)
        std::cout << "  #" << e.sequence << "  " << statusName(e.status) << "  \"" << e.text << "\"  at " << e.timeMs
                  << " ms\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{"escort: a one-finger 3D action game. Run a command; `escort play` plays."};
    app.require_subcommand(1);

    SimArgs sim;
    auto* simCommand = app.add_subcommand("sim", "Run a scene headless with scripted input; write a JSON-lines trace");
    simCommand->add_option("--scene", sim.scene, "Scene name under assets/scenes/, or a file")->capture_default_str();
    simCommand->add_option("--seconds", sim.seconds, "How long to run")
        ->check(finiteNumber() & CLI::Range(0.0, 36000.0))
        ->capture_default_str();
    simCommand->add_option("--fps", sim.fps, "Frames per second")->check(CLI::Range(1, 1000))->capture_default_str();
    simCommand->add_option("--seed", sim.seed, "Seed of the random generator")
        ->check(wholeSeed())
        ->capture_default_str();
    simCommand->add_option("--data", sim.data, "Save folder (default: saved state in memory)");
    simCommand->add_option("--input", sim.input, "Input script (JSON lines)")->check(CLI::ExistingFile);
    simCommand->add_option("--trace", sim.trace, "Trace file, or - for standard output");
    simCommand->add_option("--watch", sim.watch, "Trace this object's world position every frame");
    simCommand->add_option("--screen", sim.screen, "Screen size WIDTHxHEIGHT")->capture_default_str();
    simCommand->add_option("--frames", sim.frames, "Write PNG frames of the run into this folder");
    simCommand->add_option("--every", sim.every, "Seconds between two frames")
        ->check(CLI::Range(0.001, 3600.0))
        ->capture_default_str();

    ShotArgs shot;
    auto* shotCommand = app.add_subcommand("shot", "Draw one frame of a scene at a moment of its run into a PNG");
    shotCommand->add_option("--scene", shot.scene, "Scene name under assets/scenes/, or a file")->capture_default_str();
    shotCommand->add_option("--at", shot.at, "Seconds into the run")
        ->check(CLI::Range(0.0, 36000.0))
        ->capture_default_str();
    shotCommand->add_option("-o,--output", shot.output, "The PNG to write")->required();
    shotCommand->add_option("--input", shot.input, "Input script (JSON lines)")->check(CLI::ExistingFile);
    shotCommand->add_option("--data", shot.data, "Save folder (default: saved state in memory)");
    shotCommand->add_option("--seed", shot.seed, "Seed of the random generator")->capture_default_str();
    shotCommand->add_option("--fps", shot.fps, "Frames per second")->check(CLI::Range(1, 1000))->capture_default_str();
    shotCommand->add_option("--screen", shot.screen, "Frame size WIDTHxHEIGHT")->capture_default_str();
    shotCommand->add_option("--complete", shot.complete, "T,DELAY,MONEY,MULTIPLIER: as for sim");
    shotCommand->add_option("--fail", shot.fail, "T,DELAY: as for sim");
    shotCommand->add_flag("--bot", shot.bot, "The autoplay bot plays");
    simCommand->add_option("--complete", sim.complete,
        "T,DELAY,MONEY,MULTIPLIER: call EASY.Complete(DELAY, MONEY, MULTIPLIER) T seconds into the run");
    simCommand->add_option("--fail", sim.fail, "T,DELAY: call EASY.Fail(DELAY) T seconds into the run");
    simCommand->add_flag("--bot", sim.bot, "The autoplay bot plays, on top of any input script");
    simCommand->add_flag("--careless", sim.careless, "A careless bot plays: it wanders without looking");
    simCommand->add_option("--level", sim.level, "Runner: play this layout (1 to 10) from a save in memory")
        ->check(CLI::Range(1, 10))
        ->excludes("--data");

    BalanceArgs balance;
    auto* balanceCommand = app.add_subcommand(
        "balance", "The autoplay bot plays each layout and the dome level at varied seeds; a table of how they play");
    balanceCommand->add_option("--levels", balance.levels, "Runner layouts to play: 1-10, 4, 2,5-7")
        ->capture_default_str();
    balanceCommand->add_option("--runs", balance.runs, "Runs of each level")
        ->check(CLI::Range(1, 10000))
        ->capture_default_str();
    balanceCommand->add_option("--seed", balance.seed, "Seed of the first run; run i plays seed + i")
        ->capture_default_str();
    balanceCommand->add_flag("--no-dome", balance.noDome, "Leave the dome level out");
    balanceCommand->add_flag("--no-careless", balance.noCareless, "Leave the careless runs out");
    balanceCommand->add_option("--csv", balance.csv, "Write the table as CSV here (empty: none)")
        ->capture_default_str();
    balanceCommand->add_option("--chart", balance.chart, "Draw the table as a PNG chart here (empty: none)")
        ->capture_default_str();

    std::vector<std::string> checkPaths;
    auto* checkCommand = app.add_subcommand("check", "Load every scene and template file without running anything");
    checkCommand->add_option("paths", checkPaths, "Files or folders (default: all of assets/)");

    std::string storeData;
    auto* storeCommand = app.add_subcommand("store", "Print the saved state");
    storeCommand->add_option("--data", storeData, "Save folder (default: the per-user data folder)");

    std::string analyticsData;
    auto* analyticsCommand = app.add_subcommand("analytics", "Print the analytics outbox");
    analyticsCommand->add_option("--data", analyticsData, "Save folder (default: the per-user data folder)");

    PlayArgs play;
    auto* playCommand = app.add_subcommand("play", "Play the game: in a window, or headless where there is no display");
    playCommand->add_option("--scene", play.scene,
        "Level to play: runner or dome (default: the runner in a window; "
        "headless, one of each)");
    playCommand->add_option("--data", play.data, "Save folder (default: the per-user data folder)");
    playCommand->add_option(
        "--frames", play.frames, "Headless: folder for the PNG frames (default: a temporary folder)");
    playCommand->add_flag("--headless", play.headless, "Play headless even where a window could open");
    playCommand->add_option("--quit-after", play.quitAfter, "Close the window after this many seconds")
        ->check(CLI::Range(0.0, 36000.0));
    playCommand->add_option("--input", play.input, "Window: play this input script as mouse events")
        ->check(CLI::ExistingFile);
    playCommand->add_option("--fixed-fps", play.fixedFps, "Window: frames of 1/N s whatever the clock says")
        ->check(CLI::Range(1, 1000));
    playCommand->add_option("--trace", play.trace, "Window: write the trace (JSON lines) to this file");
    playCommand->add_flag("--mute", play.mute, "Window: open no sound device (headless play is always silent)");
    playCommand->add_option("--seed", play.seed,
        "Seed of the random generator (default: a new one each time in a "
        "window, 1 headless)");

    CLI11_PARSE(app, argc, argv);

    try {
        if (*simCommand) return runSim(sim);
        if (*balanceCommand) return runBalanceCommand(balance);
        if (*shotCommand) return runShot(shot);
        if (*checkCommand) {
            const fs::path assets = gameAssetsFolder();
            std::vector<fs::path> paths(checkPaths.begin(), checkPaths.end());
            if (paths.empty()) paths.push_back(assets);
            return checkAssets(paths, assets, std::cout, std::cerr) == 0 ? 0 : 1;
        }
        if (*storeCommand) return printStore(storeData);
        if (*analyticsCommand) return printAnalytics(analyticsData);
        if (*playCommand) return runPlay(play);
    } catch (const LoadError& e) {
        std::cerr << "escort: " << e.what() << "\n";
        return 2;
    } catch (const InputScriptError& e) {
        std::cerr << "escort: " << e.what() << "\n";
        return 2;
    } catch (const render::GraphicsUnavailable& e) {
        std::cerr << "escort: cannot draw frames on this machine: " << e.what() << "\n";
        return 3;
    } catch (const std::exception& e) {
        std::cerr << "escort: " << e.what() << "\n";
        return 2;
    }
    return 0;
}
