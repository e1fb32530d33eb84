#pragma once

// Whole runs of the real scenes that end in rewards taken, for the tests that break things
// under the game: each from an empty data folder to its end, the same every time.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Child.h"
#include "support/TraceReader.h"

namespace escort::test {

struct Scenario {
    std::string name;
    std::string scene;  // --scene
    std::vector<std::string> rest;  // the other `escort sim` arguments but --data and --trace
    int fps = 60;
    double seconds = 0;

    std::vector<std::string> args() const { return argsWithScene(scene); }
    std::vector<std::string> argsWithScene(const std::string& sceneFile) const
    {
        std::vector<std::string> args = {"sim", "--scene", sceneFile};
        args.insert(args.end(), rest.begin(), rest.end());
        return args;
    }
    int frames() const { return static_cast<int>(seconds * fps + 0.5); }
};

inline const std::filesystem::path& testsFolder()
{
    static const std::filesystem::path folder = std::filesystem::path(__FILE__).parent_path().parent_path();
    return folder;
}

inline std::string decimal(double t)
{
    std::ostringstream s;
    s << t;
    return s.str();
}

// A runner cycle won by a recorded finger (a real level end: the runner counters advance), the
// reward taken in a coin shower, a look bought with it in the shop of the reloaded level, that
// level started and handed a second, larger result, and that reward taken too. Cycle 1, from a
// fresh save, or another one from a save in memory (cycle 7 has every hazard of the runner on
// its road). The script's times follow the win wherever the layout puts it; `folder` keeps the
// script.
inline Scenario runnerScenario(const std::filesystem::path& folder, int cycle = 1)
{
    const auto win = testsFolder() / "run" / "scripts" / ("win_cycle" + std::to_string(cycle) + ".jsonl");
    std::vector<std::string> level;
    if (cycle != 1) level = {"--level", std::to_string(cycle)};
    std::vector<std::string> probeArgs = {"sim", "--scene", "runner", "--seconds", "30", "--input", win.string(),
        "--trace", (folder / "probe.jsonl").string()};
    probeArgs.insert(probeArgs.end(), level.begin(), level.end());
    const Finished probe = runToTheEnd(probeArgs, folder);
    double won = -1;
    for (const auto& line : only(traceLines(readWholeFile(folder / "probe.jsonl")), "result")) {
        won = line["t"].get<double>();
        break;
    }
    if (won < 0)
        throw std::runtime_error(
            "the runner's winning script no longer wins cycle " + std::to_string(cycle) + ": " + probe.err);
    {
        std::ofstream out(folder / "runner.jsonl");
        out << readWholeFile(win);
        out << "{\"t\": " << won + 3.5 << ", \"tap\": \"Continue(Clone)\"}\n"
            << "{\"t\": " << won + 6.3 << ", \"tap\": \"ShopButton\"}\n"
            << "{\"t\": " << won + 6.8 << ", \"tap\": \"HeroRed\"}\n"
            << "{\"t\": " << won + 7.3 << ", \"tap\": \"Close\"}\n"
            << "{\"t\": " << won + 8.0 << ", \"tap\": \"Start\"}\n"
            << "{\"t\": " << won + 13.0 << ", \"tap\": \"Continue(Clone)\"}\n";
    }
    Scenario s{"runner", "runner", {}, 60, won + 17.0};
    s.rest = {"--seconds", decimal(s.seconds), "--input", (folder / "runner.jsonl").string(), "--complete",
        decimal(won + 9.0) + ",1,4321,9"};
    s.rest.insert(s.rest.end(), level.begin(), level.end());
    return s;
}

// The dome level played by the autoplay bot up the ladder, reward taken and the level reloaded.
inline Scenario domeScenario()
{
    Scenario s{"dome", "dome", {}, 50, 45};
    s.rest = {"--fps", "50", "--seed", "4", "--seconds", "45", "--bot"};
    return s;
}

// Three rewards in a row on the result screen's own scene: the densest run of money writes.
inline Scenario resultsScenario()
{
    Scenario s{"results", "results", {}, 60, 20};
    s.rest = {"--seconds", "20", "--input", (testsFolder() / "reliability" / "data" / "three_rewards.jsonl").string(),
        "--complete", "0.5,1,12345,7", "--complete", "6.5,1,999,3", "--complete", "12.5,1,50,1.5"};
    return s;
}

}  // namespace escort::test
