/*
 * Turns the command-line text shared by the headless commands into a started run. addRunOptions
 * binds each option to a field of RunArgs, so that struct must live until parsing is over. After
 * it, runOptions and scheduledResults convert the text and throw on values that do not read, and
 * startRun builds the run from both and queues the results on it. A pilot is looked up separately
 * and is left to the caller to attach.
 */
#include "command/RunArgs.h"

#include <cmath>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "command/Checks.h"
#include "engine/core/Guarded.h"
#include "results/EASY.h"

namespace escort::command {

namespace fs = std::filesystem;

namespace {

// Splits the text at commas, demands that each part is a finite number, then checks the count and
// the ranges before narrowing anything. For example "1,0.1" read as a failure gives time 1 and
// delay 0.1.
ScheduledResult parseResult(const std::string& option, const std::string& text, bool completed)
{
    std::vector<double> numbers;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        std::size_t used = 0;
        double value = 0;
        try {
            // stod stops at the first character it cannot use, so "1x" reads as 1 with one
            // character used; comparing that with the part's length refuses it. It also accepts
            // "inf" and "nan", which the isfinite test turns away.
            value = std::stod(part, &used);
        } catch (const std::exception&) {
            // Text without a number and a number too large for a double both throw; zero here
            // sends them to the same message as the other bad parts.
            used = 0;
        }
        if (used == 0 || used != part.size() || !std::isfinite(value))
            throw CLI::ValidationError(option, "\"" + part + "\" is not a number");
        numbers.push_back(value);
    }
    const std::size_t wanted = completed ? 4 : 2;
    // getline yields no empty part after a final comma, so "1,0.1," would pass as two numbers
    // without the second test. Empty text gives no numbers and fails the count first, so back() is
    // never called on an empty string.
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
        // Checked while still a double, because casting one outside the integer's range is
        // undefined. 37 passes, 37.5 does not.
        if (numbers[2] != std::floor(numbers[2]) || std::abs(numbers[2]) > 2147483647.0)
            throw CLI::ValidationError(option, "the money must be a whole 32-bit number");
        r.money = static_cast<std::int32_t>(numbers[2]);
        // The limit lies well below the largest float, so the cast below cannot overflow.
        if (std::abs(numbers[3]) > 1e30) throw CLI::ValidationError(option, "the multiplier is out of range");
        r.multiplier = static_cast<float>(numbers[3]);
    }
    return r;
}

}  // namespace

void addRunOptions(CLI::App& command, RunArgs& args)
{
    command.add_option("--scene", args.scene, "Scene name under assets/scenes/, or a file")->capture_default_str();
    command.add_option("--fps", args.fps, "Frames per second")->check(CLI::Range(1, 1000))->capture_default_str();
    addSeedOption(command, args.seed, "Seed of the random generator");
    command.add_option("--data", args.data, "Save folder (default: saved state in memory)");
    command.add_option("--input", args.input, "Input script (JSON lines)")->check(inputScriptFile());
    command.add_option("--screen", args.screen, "Screen size WIDTHxHEIGHT")->capture_default_str();
    command.add_option("--complete", args.complete,
        "T,DELAY,MONEY,MULTIPLIER: call EASY.Complete(DELAY, MONEY, MULTIPLIER) T seconds into the run");
    command.add_option("--fail", args.fail, "T,DELAY: call EASY.Fail(DELAY) T seconds into the run");
    command.add_flag("--bot", args.bot, "The autoplay bot plays, on top of any input script");
}

RunOptions runOptions(const RunArgs& args)
{
    RunOptions options;
    options.scene = args.scene;
    options.fps = args.fps;
    options.seed = args.seed;
    options.screen = parseScreen(args.screen);
    // An empty string means the option was not given; the field then stays unset and the state is
    // kept in memory.
    if (!args.data.empty()) options.data = fs::path(args.data);
    if (!args.input.empty()) {
        options.input = loadInputScript(args.input);
        options.inputName = args.input;
    }
    return options;
}

std::vector<ScheduledResult> scheduledResults(const RunArgs& args)
{
    std::vector<ScheduledResult> results;
    // Completions come first in the list and failures after them, whatever their order on the
    // command line; each carries its own time.
    for (const auto& text : args.complete) results.push_back(parseResult("--complete", text, true));
    for (const auto& text : args.fail) results.push_back(parseResult("--fail", text, false));
    return results;
}

// A fault the facade raises (no finish menu yet) is counted and traced as a hook's would be.
std::unique_ptr<HeadlessRun> startRun(const RunOptions& options, const std::vector<ScheduledResult>& results)
{
    auto run = std::make_unique<HeadlessRun>(options);
    for (const ScheduledResult& r : results)
        run->at(r.time, [r](HeadlessRun& self) {
            runGuarded(
                self.engine(), [&] { return r.completed ? "escort sim --complete" : "escort sim --fail"; },
                [&] {
                    if (r.completed)
                        EASY::Complete(r.delay, r.money, r.multiplier);
                    else
                        EASY::Fail(r.delay);
                });
        });
    for (const auto& notice : run->outcome().notices) std::cerr << notice << "\n";
    return run;
}

std::unique_ptr<Pilot> pilotNamed(const std::string& scene, const std::string& name)
{
    std::unique_ptr<Pilot> pilot = makePilot(scene, name);
    if (!pilot) throw std::logic_error("no pilot is registered as \"" + name + "\"");
    return pilot;
}

}  // namespace escort::command
