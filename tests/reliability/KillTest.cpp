// The game killed outright (SIGKILL) at seeded random moments of real runs, most of them inside
// coin showers and level ends: afterwards the save opens as it is and holds the writes the trace
// recorded (a hook's writes that are kept together counting as one), nothing the game did not
// write; the analytics outbox holds each traced event once, in order; and the game, launched
// again on what the kill left, plays a level to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "Budget.h"
#include "Child.h"
#include "PlayOn.h"
#include "SaveStates.h"
#include "Scenarios.h"
#include "engine/analytics/Analytics.h"
#include "engine/store/SaveFile.h"
#include "engine/store/SaveStore.h"
#include "support/TraceReader.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path scratch(const std::string& name)
{
    const fs::path folder = fs::temp_directory_path() / ("escort-kills-" + std::to_string(::getpid())) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::vector<std::string> withDataAndTrace(const Scenario& s, const fs::path& trial)
{
    std::vector<std::string> args = s.args();
    args.insert(args.end(), {"--data", (trial / "data").string(), "--trace", (trial / "trace.jsonl").string()});
    return args;
}

Reference play(const Scenario& s)
{
    const fs::path trial = scratch("reference-" + s.name);
    const auto started = Clock::now();
    const Finished f = runToTheEnd(withDataAndTrace(s, trial), trial);
    if (f.ending.exitCode != 0) throw std::runtime_error(s.name + " did not run: " + f.err);
    Reference r = referenceOf(traceLines(readWholeFile(trial / "trace.jsonl")));
    r.wallSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        if (eventOf(r.lines[i]) != "result") continue;
        // The result and the next three things the game does: the sounds and pulses heard between
        // them count for nothing.
        std::size_t end = i + 1;
        for (int told = 1; end < r.lines.size() && told < 4; ++end)
            if (eventOf(r.lines[end]) != "sound" && eventOf(r.lines[end]) != "pulse") ++told;
        r.levelEnds.emplace_back(i, end);
        std::optional<std::size_t> first, last;
        for (std::size_t j = i + 1; j < r.lines.size() && eventOf(r.lines[j]) != "scene"; ++j)
            if (eventOf(r.lines[j]) == "store" && r.lines[j]["key"] == "money") {
                if (!first) first = j;
                last = j;
            }
        if (first) r.showers.emplace_back(*first, *last + 1);
    }
    fs::remove_all(trial);
    return r;
}

struct KillPlan {
    bool byWrites = true;  // after the trace shows `writes` store lines, else after `wait`
    std::size_t writes = 0;
    std::chrono::microseconds wait{0};
};

KillPlan planKill(std::mt19937_64& random, const Reference& r)
{
    KillPlan plan;
    plan.byWrites = std::uniform_int_distribution<int>(0, 3)(random) != 0;
    plan.writes = std::uniform_int_distribution<std::size_t>(1, r.writes.size())(random);
    const auto whole = static_cast<std::int64_t>(r.wallSeconds * 1e6);
    plan.wait =
        std::chrono::microseconds(plan.byWrites ? std::uniform_int_distribution<std::int64_t>(0, 400)(random)
                                                : std::uniform_int_distribution<std::int64_t>(0, whole)(random));
    return plan;
}

std::size_t storeLinesIn(const std::string& text)
{
    std::size_t n = 0;
    for (std::size_t at = 0; (at = text.find(R"("event":"store")", at)) != std::string::npos; ++at) ++n;
    return n;
}

// Starts the run and kills it as planned; false when it ended by itself first.
bool runAndKill(const Scenario& s, const KillPlan& plan, const fs::path& trial)
{
    const fs::path trace = trial / "trace.jsonl";
    std::ofstream(trace).close();
    const int fd = ::open(trace.c_str(), O_RDONLY);
    Child child(withDataAndTrace(s, trial), trial / "stdout.txt", trial / "stderr.txt");
    if (plan.byWrites) {
        std::string seen;
        char buffer[65536];
        while (child.running()) {
            ssize_t n;
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0) seen.append(buffer, std::size_t(n));
            if (storeLinesIn(seen) >= plan.writes) {
                const auto until = Clock::now() + plan.wait;
                while (Clock::now() < until) { }
                child.kill();
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    } else {
        std::this_thread::sleep_for(plan.wait);
        child.kill();
    }
    ::close(fd);
    return child.wait().killedByUs();
}

struct Verdict : SaveVerdict {
    bool played = false;  // launched again, the game played a level to its end
};

// What a killed run left behind, against the run played to its end; and the game itself plays
// on what was left, a whole level, saying nothing about it.
Verdict inspect(const Scenario& s, const Reference& r, const fs::path& trial)
{
    Verdict v;
    static_cast<SaveVerdict&>(v) =
        judgeWhatWasLeft(r, traceLines(readWholeFile(trial / "trace.jsonl")), trial / "data");
    for (std::string& p : v.problems) p = s.name + ": " + p;
    const PlayedLevel again = playALevel(s.scene, trial / "data", trial);
    v.played = again.ended;
    if (!again.ended)
        v.problems.push_back(s.name + ": launched again, the game did not play a level to its end: " + again.problem);
    return v;
}

bool inside(std::size_t at, const std::vector<std::pair<std::size_t, std::size_t>>& ranges)
{
    return std::any_of(ranges.begin(), ranges.end(), [&](const auto& r) { return at >= r.first && at < r.second; });
}

TEST(Kills, TheSaveAndTheOutboxSurviveTheGameKilledAtAnyMoment)
{
    // Under the sanitizers a dome level takes a quarter of a minute: the runner and the result
    // screen carry the kills there.
    std::vector<Scenario> scenarios = {runnerScenario(scratch("runner-plan")), resultsScenario()};
    if (!kUnderSanitizers) scenarios.insert(scenarios.begin() + 1, domeScenario());
    std::vector<Reference> references;
    for (const Scenario& s : scenarios) {
        references.push_back(play(s));
        const Reference& r = references.back();
        // Each scenario must reach what it is here for, or the kills would miss it.
        ASSERT_FALSE(r.showers.empty()) << s.name << ": no coin shower in the run";
        ASSERT_FALSE(r.writes.empty()) << s.name;
        EXPECT_GE(countEvents(r.lines, "scene"), 2u) << s.name << ": the scene never loaded again";
    }
    EXPECT_EQ(references.front().showers.size(), 2u);
    EXPECT_EQ(references.back().showers.size(), 3u);
    EXPECT_FALSE(references[0].events.empty());

    const int wanted = repetitions("ESCORT_KILLS", 240, 40);
    std::atomic<int> next{0}, kills{0}, ranOut{0}, inShowers{0}, atLevelEnds{0}, untraced{0}, damaged{0}, played{0},
        wrongSaves{0};
    std::mutex guard;
    std::vector<std::string> problems;
    const auto worker = [&] {
        for (int trial; kills.load() < wanted && (trial = next++) < wanted * 3;) {
            std::mt19937_64 random(20240611u + std::uint64_t(trial));
            // The runner and the result screen take turns; a dome level, twenty times their
            // work, has one trial in five where it is played.
            std::size_t which = trial % 2 == 0 ? 0 : scenarios.size() - 1;
            if (scenarios.size() == 3 && trial % 5 == 4) which = 1;
            const Reference& r = references[which];
            const KillPlan plan = planKill(random, r);
            const fs::path folder = scratch("trial-" + std::to_string(trial));
            if (!runAndKill(scenarios[which], plan, folder)) {
                ++ranOut;
                fs::remove_all(folder);
                continue;
            }
            ++kills;
            const Verdict v = inspect(scenarios[which], r, folder);
            const std::size_t at = traceLines(readWholeFile(folder / "trace.jsonl")).size();
            inShowers += inside(at, r.showers);
            atLevelEnds += inside(at, r.levelEnds);
            untraced += v.untracedWrite;
            played += v.played;
            wrongSaves += v.wrongSave;
            if (v.problems.empty()) {
                fs::remove_all(folder);
            } else {
                ++damaged;
                std::lock_guard<std::mutex> lock(guard);
                for (const auto& p : v.problems) problems.push_back("trial " + std::to_string(trial) + ": " + p);
            }
        }
    };
    std::vector<std::thread> workers;
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
    for (unsigned i = 0; i < count; ++i) workers.emplace_back(worker);
    for (auto& w : workers) w.join();

    for (const auto& p : problems) ADD_FAILURE() << p;
    EXPECT_GE(kills.load(), wanted) << ranOut.load() << " runs ended before their kill";
    EXPECT_GT(inShowers.load(), wanted / 4);
    EXPECT_GT(atLevelEnds.load(), 0);
    EXPECT_EQ(played.load(), kills.load());
    EXPECT_EQ(wrongSaves.load(), 0);
    std::cout << "kills: " << kills.load() << ", followed by a level played to its end: " << played.load()
              << ", followed by a wrong save: " << wrongSaves.load() << " (" << inShowers.load()
              << " inside coin showers, " << atLevelEnds.load() << " at level ends, " << untraced.load()
              << " between a write's commit and its trace line; " << ranOut.load()
              << " runs ended before their kill)\n";
    if (problems.empty()) fs::remove_all(fs::temp_directory_path() / ("escort-kills-" + std::to_string(::getpid())));
}

}  // namespace
}  // namespace escort::test
