#pragma once

// What the commands that run a scene headless (sim, shot) take alike, and the one builder of a
// run's options from them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/app/HeadlessRun.h"
#include "engine/app/Pilot.h"

namespace escort::command {

struct RunArgs {
    std::string scene = "runner";
    int fps = 60;
    std::uint64_t seed = 1;
    std::string data;  // none: saved state in memory
    std::string input;
    std::string screen = "1080x1920";
    std::vector<std::string> complete;  // "T,DELAY,MONEY,MULTIPLIER"
    std::vector<std::string> fail;  // "T,DELAY"
    bool bot = false;  // the autoplay bot plays
};

// Adds --scene, --fps, --seed, --data, --input, --screen, --complete, --fail and --bot.
void addRunOptions(CLI::App& command, RunArgs& args);

// The run's options: its scene, frame rate, seed, screen, save folder and finger script.
RunOptions runOptions(const RunArgs& args);

// A level result to hand to the result facade at a set moment of the run (--complete, --fail).
struct ScheduledResult {
    double time = 0;
    bool completed = false;
    float delay = 0;
    std::int32_t money = 0;
    float multiplier = 0;
};

// The results asked for; a value that does not read throws CLI::ValidationError.
std::vector<ScheduledResult> scheduledResults(const RunArgs& args);

// The run: its scene loaded, the results due handed to the result facade at their moments as
// a level would, from outside any hook, and what went wrong with the save said on standard
// error.
std::unique_ptr<HeadlessRun> startRun(const RunOptions& options, const std::vector<ScheduledResult>& results);

// The pilot registered under `name` ("bot", "careless bot"); none registered is an error.
std::unique_ptr<Pilot> pilotNamed(const std::string& scene, const std::string& name);

}  // namespace escort::command
