#pragma once

// What a data folder left by a bad day must still give the player: a level that plays to its
// end. Not only the right values: a save can hold numbers that each look fine and still start a
// level that never ends.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Child.h"
#include "Scenarios.h"
#include "engine/store/SaveFile.h"
#include "levels/LevelType.h"
#include "support/TraceReader.h"

namespace escort::test {

using SavedValues = std::map<std::string, std::int32_t, std::less<>>;

inline void PrintTo(const TracedEvent& e, std::ostream* os)
{
    *os << e.status << " \"" << e.text << "\"";
}

// The values in a data folder as the game opens them, and the line it said doing so.
struct OpenedValues {
    SavedValues values;
    std::string notice;
};

// Every key the game registers (levels/LevelType.h).
inline OpenedValues savedIn(const std::filesystem::path& data)
{
    OpenedValues opened;
    OpenedSave save = openSave(data);
    opened.notice = save.notice;
    for (const std::string_view key : savedKeys())
        if (save.store->has(key)) opened.values[std::string(key)] = save.store->read(key);
    return opened;
}

inline std::string describe(const SavedValues& values)
{
    std::string text = "{";
    for (const auto& [key, value] : values) text += " " + key + "=" + std::to_string(value);
    return text + " }";
}

// A save written as the game writes one, for tests that start from a given state.
inline void writeSave(const std::filesystem::path& data, const SavedValues& values)
{
    OpenedSave save = openSave(data);
    for (const auto& [key, value] : values) save.store->write(key, value);
}

struct PlayedLevel {
    bool ended = false;  // a result came, and after it the scene loaded again
    std::string problem;  // why not, or what else went wrong
    std::vector<nlohmann::json> lines;  // the trace
    std::string err;
};

// One level of `scene` ("runner", "dome" or "results") played by the autoplay bot on what
// `data` holds, until its result and the reload after it. The result screen's own scene is
// handed a reward and takes it. `work` keeps the trace and what the game printed. Unless
// `mayTalk`, the game must say nothing on standard error.
inline PlayedLevel playALevel(const std::string& scene, const std::filesystem::path& data,
    const std::filesystem::path& work, bool mayTalk = false)
{
    std::vector<std::string> args = {
        "sim", "--scene", scene, "--data", data.string(), "--trace", (work / "level.jsonl").string()};
    // Long enough for the result and the reload after it: a dome level reloads at 40 s, a
    // runner level (every layout, bar-timed) at 19 s, the result screen at 6 s.
    if (scene == "dome") {
        args.insert(args.end(), {"--bot", "--fps", "50", "--seed", "4", "--seconds", "45"});
    } else if (scene == "results") {
        args.insert(args.end(),
            {"--seconds", "7", "--complete", "0.5,1,100,2", "--input",
                (testsFolder() / "reliability" / "data" / "three_rewards.jsonl").string()});
    } else {
        args.insert(args.end(), {"--bot", "--seconds", "25"});
    }
    const Finished f = runToTheEnd(args, work);
    PlayedLevel played;
    played.lines = traceLines(readWholeFile(work / "level.jsonl"));
    played.err = f.err;
    bool result = false;
    for (const auto& line : played.lines) {
        const std::string event = eventOf(line);
        if (event == "result") result = true;
        if (event == "scene" && result) played.ended = true;
        if (event == "fault" && played.problem.empty()) played.problem = "a fault: " + line.dump();
    }
    if (f.ending.exitCode != 0)
        played.problem = "the game ended with " + std::to_string(f.ending.exitCode) + ", signal " +
            std::to_string(f.ending.signal) + ": " + f.err;
    else if (!mayTalk && !f.err.empty())
        played.problem = "the game said: " + f.err;
    if (!played.ended && played.problem.empty())
        played.problem = result ? "the scene never loaded again after the result" : "no result ever came";
    if (!played.problem.empty()) played.ended = false;
    return played;
}

}  // namespace escort::test
