// The references the game's scene and template files set, left empty one at a time, under a
// whole level played to its reward: the game keeps running to the last frame, the hooks that
// needed the reference stop as faults, and the trace counts each of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "Budget.h"
#include "Child.h"
#include "Scenarios.h"
#include "support/TraceReader.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// One scene value left empty: in which file, at which place in it.
struct EmptiedReference {
    fs::path file;  // relative to assets/
    Json::json_pointer at;
    const Scenario* scenario = nullptr;
};

bool isReference(const Json& j)
{
    if (!j.is_object()) return false;
    if (j.size() == 1 && (j.contains("ref") || j.contains("template"))) return true;
    return j.size() == 3 && j.contains("ref") && j.contains("component") && j.contains("method");  // a binding
}

// References are component field values, in a component or in an instance's "fields". Of a
// list of references (a tower's 32 pieces, ten layouts) the first, a middle and the last stand
// for the rest.
void collect(const Json& j, const Json::json_pointer& here, bool inFields, std::vector<Json::json_pointer>& out)
{
    if (inFields && isReference(j)) {
        out.push_back(here);
        return;
    }
    if (j.is_object())
        for (const auto& [key, value] : j.items())
            collect(value, here / key, inFields || key == "components" || key == "fields", out);
    if (!j.is_array()) return;
    const bool references = inFields && !j.empty() &&
        std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_null() || isReference(e); });
    for (std::size_t i = 0; i < j.size(); ++i)
        if (!references || i == 0 || i == j.size() / 2 || i + 1 == j.size()) collect(j[i], here / i, inFields, out);
}

Json readJson(const fs::path& file)
{
    std::ifstream in(file);
    return Json::parse(in);
}

fs::path scratch(const std::string& name)
{
    const fs::path folder = fs::temp_directory_path() / ("escort-emptied-" + std::to_string(::getpid())) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

struct Outcome {
    std::vector<std::string> problems;
    int faults = 0;
    bool scriptBlocked = false;
};

Outcome play(const EmptiedReference& e, const fs::path& trial)
{
    Outcome o;
    const std::string name = e.file.generic_string() + e.at.to_string();
    const fs::path assets = ESCORT_SOURCE_ASSETS;
    Json content = readJson(assets / e.file);
    content[e.at] = nullptr;
    std::vector<std::string> args;
    std::vector<std::string> prefix;
    if (e.file.begin()->string() == "scenes") {
        std::ofstream(trial / "scene.json") << content.dump();
        args = e.scenario->argsWithScene((trial / "scene.json").string());
    } else {
        // A template is read from the assets folder: a copy of it with the one file changed.
        fs::copy(assets, trial / "assets", fs::copy_options::recursive);
        std::ofstream(trial / "assets" / e.file) << content.dump();
        args = e.scenario->args();
        prefix = {"env", "ESCORT_ASSETS=" + (trial / "assets").string()};
    }
    args.insert(args.end(), {"--trace", (trial / "trace.jsonl").string()});
    const Finished run = runToTheEnd(args, trial, prefix);
    const auto lines = traceLines(readWholeFile(trial / "trace.jsonl"));

    if (run.ending.signal != 0) {
        o.problems.push_back(name + ": the game ended by signal " + std::to_string(run.ending.signal) + "\n" + run.err);
        return o;
    }
    // A result screen that never comes up leaves the script's continue tap nothing to press:
    // the run stops there, on the script's error, not the game's.
    const bool scriptBlocked = run.ending.exitCode == 2 && run.err.find("can be tapped") != std::string::npos;
    o.scriptBlocked = scriptBlocked;
    if (run.ending.exitCode != 0 && !scriptBlocked) {
        o.problems.push_back(name + ": exit " + std::to_string(run.ending.exitCode) + ": " + run.err);
        return o;
    }
    for (const Json& f : only(lines, "fault")) {
        ++o.faults;
        if (f["kind"] != "missing reference" && f["kind"] != "index out of range")
            o.problems.push_back(name + ": a fault of another kind: " + f.dump());
        if (!f["where"].is_string() || f["where"].get<std::string>().empty())
            o.problems.push_back(name + ": a fault that does not say where: " + f.dump());
    }
    if (!scriptBlocked) {
        const auto counted = "faults (missing references): " + std::to_string(o.faults) + "\n";
        if (run.out.find(counted) == std::string::npos)
            o.problems.push_back(name + ": the summary does not count " + counted);
        if (run.out.find("headless for " + std::to_string(e.scenario->frames()) + " frames") == std::string::npos)
            o.problems.push_back(name + ": the run did not go on to its last frame: " + run.out);
    }
    return o;
}

TEST(EmptiedReferences, TheGameRunsOnWithEveryReferenceLeftEmptyAndCountsTheFaults)
{
    // The runner's references on a road with every hazard on it.
    const Scenario runner = runnerScenario(scratch("runner-plan"), 7), dome = domeScenario(),
                   results = resultsScenario();
    const fs::path assets = ESCORT_SOURCE_ASSETS;
    std::vector<EmptiedReference> cases;
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".json") continue;
        const fs::path file = fs::relative(entry.path(), assets);
        const std::string text = file.generic_string();
        // The runner's scenario buys a look in the shop of its start screen.
        const Scenario* scenario = text.find("dome") != std::string::npos                        ? &dome
            : text.find("runner") != std::string::npos || text.find("shop") != std::string::npos ? &runner
                                                                                                 : &results;
        std::vector<Json::json_pointer> places;
        collect(readJson(entry.path()), Json::json_pointer(), false, places);
        for (const auto& at : places) cases.push_back({file, at, scenario});
    }
    std::sort(cases.begin(), cases.end(),
        [](const auto& a, const auto& b) { return std::tie(a.file, a.at) < std::tie(b.file, b.at); });
    ASSERT_GT(cases.size(), 150u);

    std::vector<const EmptiedReference*> chosen;
    // Every one of them, or under the sanitizers every twentieth.
    const auto every = std::size_t(repetitions("ESCORT_EMPTIED_EVERY", 1, 20));
    for (std::size_t i = 0; i < cases.size(); i += every) chosen.push_back(&cases[i]);
    std::atomic<std::size_t> next{0};
    std::atomic<int> faulted{0}, faults{0}, blocked{0};
    std::mutex guard;
    std::vector<std::string> problems;
    const auto worker = [&] {
        for (std::size_t i; (i = next++) < chosen.size();) {
            const fs::path trial = scratch("case-" + std::to_string(i));
            const Outcome o = play(*chosen[i], trial);
            faulted += o.faults > 0;
            faults += o.faults;
            blocked += o.scriptBlocked;
            if (o.problems.empty()) fs::remove_all(trial);
            std::lock_guard<std::mutex> lock(guard);
            problems.insert(problems.end(), o.problems.begin(), o.problems.end());
        }
    };
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < std::clamp(std::thread::hardware_concurrency(), 2u, 8u); ++i) workers.emplace_back(worker);
    for (auto& w : workers) w.join();

    for (const auto& p : problems) ADD_FAILURE() << p;
    // Most references are needed on a whole level's road; one that no hook reads is no test.
    EXPECT_GT(faulted.load(), int(chosen.size()) / 2);
    std::cout << chosen.size() << " references left empty one at a time: " << faulted.load() << " runs met faults ("
              << faults.load() << " in all); " << blocked.load()
              << " ended where the script could not tap what never came up, the others ran to their last frame\n";
    if (problems.empty()) fs::remove_all(fs::temp_directory_path() / ("escort-emptied-" + std::to_string(::getpid())));
}

}  // namespace
}  // namespace escort::test
