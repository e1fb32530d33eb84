// The `escort` command: play, simulate headless, check the assets, look into the saved state.
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include <CLI/CLI.hpp>

#include "engine/app/AssetCheck.h"
#include "engine/core/Fault.h"
#include "engine/app/HeadlessRun.h"
#include "engine/assets/LoadError.h"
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
    std::vector<std::string> complete;  // "T,DELAY,MONEY,MULTIPLIER"
    std::vector<std::string> fail;      // "T,DELAY"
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
        throw CLI::ValidationError(option, completed ? "expected T,DELAY,MONEY,MULTIPLIER, e.g. 1,1.0,37,3"
                                                     : "expected T,DELAY, e.g. 1,0.1");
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
            self.engine().reportFault(fault.kind(), r.completed ? "escort sim --complete" : "escort sim --fail",
                                      fault.what());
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
    if (!args.input.empty()) {
        options.input = loadInputScript(args.input);
        options.inputName = args.input;
    }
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
    run.runFor(args.seconds);
    printSummary(args.trace == "-" ? std::cerr : std::cout, run.summary(), options);
    return 0;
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
    SqliteStore store(file);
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
        std::cout << "  #" << e.sequence << "  " << statusName(e.status) << "  \"" << e.text << "\"  at " << e.timeMs << " ms\n";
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
    simCommand->add_option("--seconds", sim.seconds, "How long to run")->check(finiteNumber() & CLI::Range(0.0, 36000.0))->capture_default_str();
    simCommand->add_option("--fps", sim.fps, "Frames per second")->check(CLI::Range(1, 1000))->capture_default_str();
    simCommand->add_option("--seed", sim.seed, "Seed of the random generator")->check(wholeSeed())->capture_default_str();
    simCommand->add_option("--data", sim.data, "Save folder (default: saved state in memory)");
    simCommand->add_option("--input", sim.input, "Input script (JSON lines)")->check(CLI::ExistingFile);
    simCommand->add_option("--trace", sim.trace, "Trace file, or - for standard output");
    simCommand->add_option("--watch", sim.watch, "Trace this object's world position every frame");
    simCommand->add_option("--screen", sim.screen, "Screen size WIDTHxHEIGHT")->capture_default_str();
    simCommand->add_option("--complete", sim.complete,
                           "T,DELAY,MONEY,MULTIPLIER: call EASY.Complete(DELAY, MONEY, MULTIPLIER) T seconds into the run");
    simCommand->add_option("--fail", sim.fail, "T,DELAY: call EASY.Fail(DELAY) T seconds into the run");

    std::vector<std::string> checkPaths;
    auto* checkCommand = app.add_subcommand("check", "Load every scene and template file without running anything");
    checkCommand->add_option("paths", checkPaths, "Files or folders (default: all of assets/)");

    std::string storeData;
    auto* storeCommand = app.add_subcommand("store", "Print the saved state");
    storeCommand->add_option("--data", storeData, "Save folder (default: the per-user data folder)");

    std::string analyticsData;
    auto* analyticsCommand = app.add_subcommand("analytics", "Print the analytics outbox");
    analyticsCommand->add_option("--data", analyticsData, "Save folder (default: the per-user data folder)");

    SimArgs play;
    play.seconds = 8;
    auto* playCommand = app.add_subcommand("play", "Play the game");
    playCommand->add_option("--scene", play.scene, "Scene to start with")->capture_default_str();
    playCommand->add_option("--data", play.data, "Save folder (default: the per-user data folder)");

    CLI11_PARSE(app, argc, argv);

    try {
        if (*simCommand) return runSim(sim);
        if (*checkCommand) {
            const fs::path assets = gameAssetsFolder();
            std::vector<fs::path> paths(checkPaths.begin(), checkPaths.end());
            if (paths.empty()) paths.push_back(assets);
            return checkAssets(paths, assets, std::cout, std::cerr) == 0 ? 0 : 1;
        }
        if (*storeCommand) return printStore(storeData);
        if (*analyticsCommand) return printAnalytics(analyticsData);
        if (*playCommand) {
            std::cout << "escort: drawing is not built yet, so play runs the " << play.scene
                      << " scene headless for a few seconds and says what happened.\n";
            if (play.data.empty()) play.data = defaultDataFolder().string();
            return runSim(play);
        }
    } catch (const LoadError& e) {
        std::cerr << "escort: " << e.what() << "\n";
        return 2;
    } catch (const InputScriptError& e) {
        std::cerr << "escort: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "escort: " << e.what() << "\n";
        return 2;
    }
    return 0;
}
