// Prints the results table of bench/README.md from the JSON files the benchmark programs wrote
// (tools/bench.sh puts them in BUILD/bench-results/): for each measure the median over the
// repetitions, their spread (least to most), the budget and whether it is met.
//
//   build/bench/bench_table build/bench-results
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DomeSeeds.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The repetitions of one benchmark: each one's fields (counters, times), or why it did not run.
struct Runs {
    // Holds the repetitions that succeeded, as the JSON objects read from the files, so a figure
    // can ask for a counter by name.
    std::vector<Json> repetitions;
    // Empty when no repetition failed, otherwise the message of the last one that did. Once it is
    // set, main prints it in place of the figure, even if other repetitions have numbers.
    std::string error;
};

// Google Benchmark writes NaN and inf for a spread it cannot work out (the variation of a
// counter that is 0 every time); JSON has no such numbers.
std::string withoutNonNumbers(const std::string& text)
{
    // Turns ": -nan" into ": null", which parses and which spreadOf later skips as not a number.
    // The colon in front keeps names and quoted text out of it, and the word boundary keeps longer
    // words that begin with inf from matching. The pattern is static because building a regex is
    // slow and this runs for every file.
    static const std::regex nonNumber(R"(:\s*-?(nan|NaN|inf|Infinity)\b)");
    return std::regex_replace(text, nonNumber, ": null");
}

// Collects the runs of all JSON files in the folder under their run name, so repetitions of one
// benchmark spread over several files end up together. A file that does not parse is reported on
// the error stream and skipped; the benchmarks found nowhere else then appear in the table as not
// run.
std::map<std::string, Runs> readResults(const fs::path& folder)
{
    std::map<std::string, Runs> results;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // A directory is listed in no particular order. Sorting makes the order of the repetitions,
    // and which error message is kept last, the same each time.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Json document;
        try {
            document = Json::parse(withoutNonNumbers(text));
        } catch (const Json::parse_error& e) {
            std::cerr << file.string() << ": " << e.what() << "\n";
            continue;
        }
        for (const Json& b : document.value("benchmarks", Json::array())) {
            // Google Benchmark also writes aggregate entries, such as the mean and the deviation
            // over the repetitions. Taking them in would count them as further repetitions and
            // distort the median and the spread.
            if (b.value("run_type", "") != "iteration") continue;
            // Creates the entry even when the run failed, so that findRuns finds it and the table
            // can give the reason instead of a bare "not run".
            Runs& runs = results[b.value("run_name", "")];
            if (b.value("error_occurred", false))
                runs.error = b.value("error_message", "failed");
            else
                runs.repetitions.push_back(b);
        }
    }
    return results;
}

// The median of some repetitions with their extremes; count is how many values went into it, which
// withSpread uses to decide whether there is a range to show.
struct Spread {
    double median = 0;
    double least = 0;
    double most = 0;
    std::size_t count = 0;
};

// Gathers one counter over the repetitions, passing over those that lack it or hold null. If no
// number is left the result is empty, and the callers print "no figure" or "no figures" without a
// verdict.
std::optional<Spread> spreadOf(const Runs& runs, const std::string& counter)
{
    std::vector<double> values;
    for (const Json& r : runs.repetitions)
        if (r.contains(counter) && r[counter].is_number()) values.push_back(r[counter].get<double>());
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // The middle value, or for an even number the mean of the two middle ones: 1, 2, 4 and 9 give
    // 0.5 * (2 + 4) = 3. The values must be sorted by now, which front and back below rely on as
    // well.
    const double median = n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    return Spread{median, values.front(), values.back(), n};
}

// Keeps about three digits whatever the size: 123.4 becomes "123", 12.34 "12.3", 1.234 "1.23" and
// 0.1234 "0.123". The sign plays no part in the choice.
std::string number(double value)
{
    char text[32];
    const double magnitude = std::fabs(value);
    // Whole numbers are caught here too and print without decimals, so a count of 4 is "4" and not
    // "4.00".
    if (magnitude >= 100 || value == std::floor(value))
        std::snprintf(text, sizeof text, "%.0f", value);
    else if (magnitude >= 10)
        std::snprintf(text, sizeof text, "%.1f", value);
    else if (magnitude >= 1)
        std::snprintf(text, sizeof text, "%.2f", value);
    else
        std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// Puts the unit after the median and not inside the brackets: a median of 1.5 between 1.2 and 2
// prints as "1.50 ms (1.20–2)". With one value, or with all values equal, the brackets are left
// out.
std::string withSpread(const Spread& s, const std::string& unit)
{
    std::string text = number(s.median) + unit;
    if (s.count > 1 && s.least != s.most) text += " (" + number(s.least) + "–" + number(s.most) + ")";
    return text;
}

// One line of the table: a figure taken from the runs of one benchmark, and its budget.
struct Row {
    std::string measure;
    std::string scene;
    std::string benchmark;  // the start of the run name
    // Builds the figure from the runs; sets `met` when the figure has a budget.
    std::function<std::string(const Runs&, std::optional<bool>& met)> figure;
    // Text for the table and nothing more. The verdict comes from what figure puts into `met`, so
    // the two have to be changed together.
    std::string budget;
};

// A name matches if it is the start itself or goes on with a slash, after which Google Benchmark
// appends arguments and options. Without the slash "whole/runner_layout_1" could also pick up
// "whole/runner_layout_10", and "frames/towers_falling" the benchmark ending in "_steps". When
// several names match, the first in alphabetical order is used.
const Runs* findRuns(const std::map<std::string, Runs>& results, const std::string& start)
{
    for (const auto& [name, runs] : results)
        if (name == start || name.rfind(start + "/", 0) == 0) return &runs;
    return nullptr;
}

// p50, p99 and worst frame, in milliseconds, with the wall clock's p99 beside; the budget, when
// there is one, is on the p99 of the clock chosen (`wall` or the thread's CPU time).
Row frames(std::string measure, std::string scene, std::string benchmark, std::optional<double> budgetMs,
    std::string prefix, bool byWall)
{
    // The lambda captures by copy because main calls it long after this function has returned. The
    // same holds for the rows made by counter and timed.
    return {std::move(measure), std::move(scene), std::move(benchmark),
        [=](const Runs& runs, std::optional<bool>& met) -> std::string {
            // Has to spell the names as FrameTimes::report writes them: the prefix comes before
            // "wall_", so the prefix "list_" gives "list_wall_p99_ms".
            const std::string clock = byWall ? prefix + "wall_" : prefix;
            const auto p50 = spreadOf(runs, clock + "p50_ms");
            const auto p99 = spreadOf(runs, clock + "p99_ms");
            const auto worst = spreadOf(runs, clock + "max_ms");
            const auto wallP99 = spreadOf(runs, prefix + "wall_p99_ms");
            // Returns before `met` is set, so a row without figures gets no verdict and does not
            // count as missed.
            if (!p50 || !p99 || !worst) return "no figures";
            // The median of the repetitions' p99 is judged, not the worst of them: 0.8, 0.9 and
            // 1.3 against a budget of 1 give 0.9, which is met. The limit itself is already too
            // much.
            if (budgetMs) met = p99->median < *budgetMs;
            std::string text = "p50 " + withSpread(*p50, "") + " · p99 " + withSpread(*p99, "") + " · max " +
                withSpread(*worst, "") + " ms";
            // Left out when the main figures are by the wall clock, as it would repeat their p99.
            if (!byWall && wallP99) text += "; by the wall clock p99 " + withSpread(*wallP99, " ms");
            return text;
        },
        budgetMs ? "p99 < " + number(*budgetMs) + " ms" : ""};
}

Row simulation(std::string scene, std::string benchmark, double budgetMs, bool byWall = false)
{
    // The empty prefix picks the counters that FrameTimes::report writes by default, "p99_ms" and
    // so on.
    return frames(byWall ? "Simulation per frame (wall clock)" : "Simulation per frame (CPU time)", std::move(scene),
        std::move(benchmark), budgetMs, "", byWall);
}

Row drawList(std::string scene, std::string benchmark)
{
    return frames(
        "Draw list built per frame (CPU time)", std::move(scene), std::move(benchmark), std::nullopt, "list_", false);
}

// One counter; `meets` decides the budget, when there is one.
Row counter(std::string measure, std::string scene, std::string benchmark, std::string name, std::string unit,
    std::string budget = "", std::function<bool(double)> meets = {})
{
    return {std::move(measure), std::move(scene), std::move(benchmark),
        [=](const Runs& runs, std::optional<bool>& met) -> std::string {
            const auto s = spreadOf(runs, name);
            if (!s) return "no figure";
            // An empty function tests as false, so a row made without `meets` leaves the verdict
            // open, even if it has a budget text.
            if (meets) met = meets(s->median);
            return withSpread(*s, unit);
        },
        std::move(budget)};
}

enum class Clock { Wall, Cpu };

// The benchmark's own time per iteration, in milliseconds: by the wall clock, or the CPU time
// of the benchmark's process (right for work done on its one thread).
Row timed(std::string measure, std::string scene, std::string benchmark, Clock clock, std::string budget = "",
    std::function<bool(double)> meets = {})
{
    return {std::move(measure), std::move(scene), std::move(benchmark),
        [=](const Runs& runs, std::optional<bool>& met) -> std::string {
            std::vector<double> ms;
            for (const Json& r : runs.repetitions) {
                // Google Benchmark gives each entry its own unit, so each is converted by itself:
                // 2500 in "us" times 1e-3 is 2.5 ms. An entry without a unit, or with another one
                // than those tested here, is taken as nanoseconds.
                const std::string unit = r.value("time_unit", "ns");
                const double scale = unit == "ms" ? 1.0 : unit == "us" ? 1e-3 : unit == "s" ? 1e3 : 1e-6;
                ms.push_back(r.value(clock == Clock::Wall ? "real_time" : "cpu_time", 0.0) * scale);
            }
            if (ms.empty()) return "no figure";
            std::sort(ms.begin(), ms.end());
            const std::size_t n = ms.size();
            // The same median as in spreadOf, which cannot be used here because it reads the
            // stored numbers as they are, before the conversion to milliseconds.
            const Spread s{n % 2 ? ms[n / 2] : 0.5 * (ms[n / 2 - 1] + ms[n / 2]), ms.front(), ms.back(), n};
            if (meets) met = meets(s.median);
            return withSpread(s, " ms");
        },
        std::move(budget)};
}

std::vector<Row> table()
{
    // These helpers turn a limit into a test of the median. The inner lambda copies the limit,
    // since the parameter is gone by the time the test runs. `below` excludes the limit and
    // `atMost` includes it: exactly 20 misses below(20) but meets atMost(20).
    const auto below = [](double limit) { return [limit](double v) { return v < limit; }; };
    const auto atLeast = [](double limit) { return [limit](double v) { return v >= limit; }; };
    const auto atMost = [](double limit) { return [limit](double v) { return v <= limit; }; };
    const auto none = [](double v) { return v == 0; };
    // The rows print in this order. Names of benchmarks and counters must match what the programs
    // write, or the row says "not run" or "no figure". A budget that compares one row with
    // another, such as "≤ 2.2× the 18's", has no test, because a figure sees just the runs of its
    // own benchmark; it prints without a verdict.
    std::vector<Row> rows = {
        simulation("runner: 24 guards, a salvo in flight, a mob charging", "frames/runner_full_squad", 1),
        simulation("runner: cycle 1 as shipped, 10 s from Start", "frames/runner_play", 1),
        simulation("dome: 81 clones, 3 s from Start", "frames/dome_fullest", 1),
        simulation("dome: 81 clones played, 30 s", "frames/dome_play", 1),
        simulation("18 towers of 32 pieces falling together", "frames/towers_falling", 4),
        counter("Physics step while the pile falls, mean (CPU time)",
            "18 towers of 32 pieces, 50 frames a second: from the first knock until the last piece lies still",
            "frames/towers_falling_steps", "mean_ms", " ms", "≤ 0.5 ms", [](double v) { return v <= 0.5; }),
        frames("Physics step while the pile falls (CPU time)", "the same, every step", "frames/towers_falling_steps",
            0.5, "", false),
        counter("Physics step of a debris pile alone, mean (CPU time)", "18 towers: 576 pieces tipped over together",
            "BM_PileSteps/18/", "mean_ms", " ms"),
        counter("Physics step of a debris pile alone, mean (CPU time)",
            "144 towers: 4,608 pieces, eight yards side by side", "BM_PileSteps/144/", "mean_ms", " ms",
            "≤ 8.8× the 576's"),
        simulation("coin shower (saved state in memory)", "frames/coin_shower", 4),
        simulation("coin shower (save file on disk: waits on it count)", "frames/coin_shower_saved", 4, true),
        counter("Heap allocations", "runner cycle 1, steady frames, later lap", "allocations/runner_play",
            "later_steady_allocs", " in all", "0", none),
        counter("Heap allocations", "runner cycle 1, steady frames, first lap", "allocations/runner_play",
            "first_steady_allocs", " in all"),
        counter("Heap allocations", "dome played, steady frames, later lap", "allocations/dome_play",
            "later_steady_allocs", " in all", "0", none),
        counter("Heap allocations", "dome played, steady frames, first lap", "allocations/dome_play",
            "first_steady_allocs", " in all"),
        counter("Heap allocations", "runner cycle 1 with its draw lists, steady frames, later lap",
            "allocations/runner_play_drawn", "later_steady_allocs", " in all", "0", none),
        counter("Heap allocations", "dome played with its draw lists, steady frames, later lap",
            "allocations/dome_play_drawn", "later_steady_allocs", " in all", "0", none),
        counter("Heap allocations", "runner cycle 1 with sound on, the mixer included, steady frames, later lap",
            "allocations/runner_play_sounding", "later_steady_allocs", " in all", "0", none),
        counter("Heap allocations", "dome played with sound on, the mixer included, steady frames, later lap",
            "allocations/dome_play_sounding", "later_steady_allocs", " in all", "0", none),
        counter("Heap allocations", "dome played with sound on: the mixer itself, in every frame",
            "allocations/dome_play_sounding", "mixer_allocs", " in all", "0", none),
        counter("Heap allocations", "runner cycle 1, frames that clone or start a routine (and tell nothing)",
            "allocations/runner_play", "later_making_allocs", " in all", "0", none),
        counter("Heap allocations", "dome played, frames that clone or start a routine (and tell nothing)",
            "allocations/dome_play", "later_making_allocs", " in all", "0", none),
        counter("Heap allocations", "dome played, frames that clone or start a routine, first lap",
            "allocations/dome_play", "first_making_allocs", " in all"),
        counter("Heap allocations", "runner cycle 1, frames that write a trace line", "allocations/runner_play",
            "later_telling_allocs_per_frame", " a frame"),
        counter("Heap allocations", "dome played, frames that write a trace line", "allocations/dome_play",
            "later_telling_allocs_per_frame", " a frame"),
        timed("Scene reload (CPU time)", "runner", "reload/runner", Clock::Cpu, "< 20 ms", below(20)),
        timed(
            "Scene reload (CPU time)", "dome (generator: 81 clones)", "reload/dome", Clock::Cpu, "< 20 ms", below(20)),
        timed("Scene reload (CPU time)", "result screen", "reload/results", Clock::Cpu, "< 20 ms", below(20)),
        timed("Sound (CPU time)", "a second mixed: every voice busy over the music", "audio/mix_one_second", Clock::Cpu,
            "< 10 ms", below(10)),
        timed("Sound (wall clock)", "every recipe made into samples on every core, as a window opens",
            "audio/make_sounds", Clock::Wall),
        timed("Scene load, fresh engine (CPU time)", "runner", "load/runner", Clock::Cpu),
        timed("Scene load, fresh engine (CPU time)", "dome", "load/dome", Clock::Cpu),
        timed("Scene load, fresh engine (CPU time)", "result screen", "load/results", Clock::Cpu),
        timed("Scene load, fresh engine (CPU time)", "dome road of 18 towers (seed 71171)", "load/dome_towers/18/",
            Clock::Cpu),
        timed("Scene load, fresh engine (CPU time)", "the same with 36 towers", "load/dome_towers/36/", Clock::Cpu,
            "≤ 2.2× the 18's"),
        timed("Scene load, fresh engine (CPU time)", "the same with 72 towers", "load/dome_towers/72/", Clock::Cpu,
            "≤ 4.5× the 18's"),
        timed("Scene load, fresh engine (CPU time)", "the same with 144 towers", "load/dome_towers/144/", Clock::Cpu,
            "≤ 9× the 18's"),
        counter("Draw calls per frame (most)", "runner: 24 guards, salvo, mob", "draw/runner_full_squad",
            "draw_calls_max", "", "< 100", below(100)),
        counter("Draw calls per frame (most)", "dome: 81 clones", "draw/dome_fullest", "draw_calls_max", "", "< 100",
            below(100)),
        counter("Draw calls per frame (most)", "18 towers falling", "draw/towers_falling", "draw_calls_max", "",
            "< 100", below(100)),
        counter("Draw calls per frame (most)", "coin shower", "draw/coin_shower", "draw_calls_max", "", "< 100",
            below(100)),
        counter("Triangles per frame (most)", "runner: 24 guards, salvo, mob", "draw/runner_full_squad",
            "triangles_max", ""),
        counter("Triangles per frame (most)", "dome: 81 clones", "draw/dome_fullest", "triangles_max", ""),
        counter("Triangles per frame (most)", "18 towers falling", "draw/towers_falling", "triangles_max", ""),
        counter("Triangles per frame (most)", "coin shower", "draw/coin_shower", "triangles_max", ""),
        drawList("runner: 24 guards, salvo, mob", "draw/runner_full_squad"),
        drawList("dome: 81 clones", "draw/dome_fullest"),
        drawList("18 towers falling", "draw/towers_falling"),
        drawList("coin shower", "draw/coin_shower"),
        counter("Software frame 1080x1920 (Mesa, one core), p50", "runner: 24 guards, salvo, mob",
            "draw/runner_full_squad", "software_wall_p50_ms", " ms"),
        counter("Software frame 1080x1920 (Mesa, one core), p50", "dome: 81 clones", "draw/dome_fullest",
            "software_wall_p50_ms", " ms"),
        counter("Software frame 1080x1920 (Mesa, one core), p50", "18 towers falling", "draw/towers_falling",
            "software_wall_p50_ms", " ms"),
        counter("Software frame 1080x1920 (Mesa, one core), p50", "coin shower", "draw/coin_shower",
            "software_wall_p50_ms", " ms"),
        counter("Whole level headless, × real time", "runner, the bot playing, Start to reload", "whole/runner_level",
            "times_real_time", "×", "≥ 400×", atLeast(400)),
        counter("Whole level headless, × real time (CPU time)", "runner, the bot playing", "whole/runner_level",
            "times_real_time_cpu", "×", "≥ 400×", atLeast(400)),
        counter("Whole level headless, × real time", "dome, seed 4, the bot playing, Start to reload",
            "whole/dome_level", "times_real_time", "×", "≥ 400×", atLeast(400)),
        counter("Whole level headless, × real time (CPU time)", "dome, seed 4, the bot playing", "whole/dome_level",
            "times_real_time_cpu", "×", "≥ 400×", atLeast(400)),
        counter("Whole level headless, × real time (CPU time)", "dome, the fullest road (seed 1041974443)",
            "whole/dome_road_fullest", "times_real_time_cpu", "×", "≥ 350×", atLeast(350)),
        counter("Whole level headless, × real time (CPU time)", "dome, the road of 18 towers (seed 71171)",
            "whole/dome_road_all_towers", "times_real_time_cpu", "×", "≥ 400×", atLeast(400)),
        counter("Whole level headless, × real time (CPU time)",
            "dome, the dearest road of seeds 1 to 200 (seed " + std::to_string(escort::bench::kDearestOf200DomeSeed) +
                ")",
            "whole/dome_road_dearest_of_200", "times_real_time_cpu", "×", "≥ 400×", atLeast(400)),
        counter("Whole level headless, × real time (CPU time)", "dome, seed 4, no towers beside the road",
            "whole/dome_towers_beside_0", "times_real_time_cpu", "×"),
        counter("Whole level headless, × real time (CPU time)",
            "dome, seed 4, 18 towers beside the road, never reached", "whole/dome_towers_beside_18",
            "times_real_time_cpu", "×"),
        counter("Whole level headless, × real time (CPU time)",
            "dome, seed 4, 72 towers beside the road, never reached", "whole/dome_towers_beside_72",
            "times_real_time_cpu", "×", "≤ 10% dearer than none"),
        counter(
            "Peak memory headless", "runner level", "whole/runner_level", "peak_rss_mb", " MB", "< 64 MB", below(64)),
        counter("Peak memory headless", "dome level", "whole/dome_level", "peak_rss_mb", " MB", "< 64 MB", below(64)),
        counter("Peak memory windowed (Mesa)", "runner cycle 1 in a window", "whole/runner_level_window", "peak_rss_mb",
            " MB", "≤ 140 MB", atMost(140)),
        counter("Peak memory windowed (Mesa)", "launch to the first frame shown", "whole/first_frame_window",
            "peak_rss_mb", " MB", "≤ 140 MB", atMost(140)),
        counter("Peak memory windowed (Mesa)", "the same, first launch", "whole/first_frame_window_first_launch",
            "peak_rss_mb", " MB", "≤ 140 MB", atMost(140)),
        timed("Start-up to first frame", "headless: launch, load, one frame", "whole/first_frame_headless", Clock::Wall,
            "≤ 5 ms", atMost(5)),
        timed("Start-up to first frame", "window (Mesa): launch to first frame shown, and quit",
            "whole/first_frame_window", Clock::Wall, "≤ 250 ms", atMost(250)),
        timed("Start-up to first frame", "window (Mesa), first launch: nothing in the cache folder",
            "whole/first_frame_window_first_launch", Clock::Wall, "≤ 400 ms", atMost(400)),
    };
    // Every runner layout, after the runner level as it loads.
    auto at = std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.benchmark == "whole/runner_level"; });
    // Steps over the neighbouring rows of the same benchmark, so the layouts go in after both of
    // its speed rows. This relies on those rows standing together and ahead of the peak memory
    // row, which has the same benchmark name.
    at = std::find_if(at, rows.end(), [](const Row& r) { return r.benchmark != "whole/runner_level"; });
    for (int layout = 1; layout <= 10; ++layout) {
        const std::string n = std::to_string(layout);
        // Inserting can move the vector's storage, which makes the old iterator invalid, so the
        // one insert returns is taken. Going one past it puts layout 2 after layout 1 and so on;
        // without that step each layout would land in front of the one before.
        at = std::next(rows.insert(at,
            counter("Whole level headless, × real time (CPU time)", "runner layout " + n + ", the bot playing",
                "whole/runner_layout_" + n, "times_real_time_cpu", "×", "≥ 400×", atLeast(400))));
    }
    return rows;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: bench_table RESULTS_FOLDER\n";
        return 2;
    }
    const auto results = readResults(argv[1]);
    // The heading names the largest number of repetitions any benchmark has; a row whose benchmark
    // ran fewer times is not marked.
    std::size_t repetitions = 0;
    for (const auto& [name, runs] : results) repetitions = std::max(repetitions, runs.repetitions.size());
    std::cout << "| Measure | Scene | Figure: median of " << repetitions << " runs (least–most) | Budget | |\n";
    std::cout << "|---|---|---|---|---|\n";
    int missed = 0;
    for (const Row& row : table()) {
        const Runs* runs = findRuns(results, row.benchmark);
        // Has three states: empty for no verdict, true for met and false for missed. It starts
        // empty for every row, so a row that did not run cannot carry over the verdict of the one
        // before.
        std::optional<bool> met;
        std::string figure;
        // The order matters: the null test guards the two cases after it, and an error goes before
        // the figure, so a benchmark that failed in some repetitions does not show numbers from
        // the rest.
        if (runs == nullptr)
            figure = "not run";
        else if (!runs->error.empty())
            figure = "not run: " + runs->error;
        else
            figure = row.figure(*runs, met);
        const std::string verdict = !met ? "" : *met ? "met" : "**missed**";
        // Counts rows, so a benchmark that misses its budget in two rows adds two.
        if (met && !*met) ++missed;
        std::cout << "| " << row.measure << " | " << row.scene << " | " << figure << " | " << row.budget << " | "
                  << verdict << " |\n";
    }
    std::cout << "\n" << missed << " budget" << (missed == 1 ? "" : "s") << " missed.\n";
    // Missed budgets do not change the exit status; they show in the table and in the count
    // printed above. Only wrong usage returns 2.
    return 0;
}
