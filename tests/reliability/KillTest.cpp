// The game killed outright (SIGKILL) at seeded random moments of real runs, most of them inside
// coin showers and level ends: afterwards the save opens as it is, holds every write the trace
// recorded and nothing the game did not write, and the analytics outbox holds each traced event
// once, in order.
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
#include "Scenarios.h"
#include "engine/analytics/Analytics.h"
#include "engine/store/SaveFile.h"
#include "engine/store/SqliteStore.h"
#include "support/TraceReader.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using SavedState = std::map<std::string, std::int32_t, std::less<>>;

struct Reference {
    std::vector<nlohmann::json> lines;
    std::vector<TracedWrite> writes;
    std::vector<TracedEvent> events;
    std::vector<SavedState> states;  // states[i]: the save after the first i writes
    double wallSeconds = 0;
    // Trace positions (the number of whole lines written) inside a coin shower or a level end.
    std::vector<std::pair<std::size_t, std::size_t>> showers, levelEnds;
};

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
    Reference r;
    r.wallSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    if (f.ending.exitCode != 0) throw std::runtime_error(s.name + " did not run: " + f.err);
    r.lines = traceLines(readWholeFile(trial / "trace.jsonl"));
    r.writes = writesIn(r.lines);
    r.events = eventsIn(r.lines);
    r.states.emplace_back();
    for (const auto& w : r.writes) {
        r.states.push_back(r.states.back());
        r.states.back()[w.key] = w.value;
    }
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        if (eventOf(r.lines[i]) != "result") continue;
        r.levelEnds.emplace_back(i, std::min(i + 4, r.lines.size()));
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

struct Verdict {
    std::vector<std::string> problems;
    bool untracedWrite = false;  // the kill fell between a write's commit and its trace line
};

// What a killed run left behind, against the run played to its end.
Verdict inspect(const Scenario& s, const Reference& r, const fs::path& trial)
{
    Verdict v;
    const auto problem = [&](const std::string& text) { v.problems.push_back(s.name + ": " + text); };
    const auto lines = traceLines(readWholeFile(trial / "trace.jsonl"));
    if (lines.size() > r.lines.size() || !std::equal(lines.begin(), lines.end(), r.lines.begin()))
        problem("the trace is not the start of the whole run's trace");
    const std::size_t traced = writesIn(lines).size(), events = eventsIn(lines).size();

    {
        OpenedSave save = openSave(trial / "data");
        if (!save.notice.empty() || !save.keepsProgress) problem("the save did not open as it is: " + save.notice);
        const auto* sqlite = dynamic_cast<const SqliteStore*>(save.store.get());
        if (sqlite == nullptr) return v;
        const SavedState& state = sqlite->values();
        if (state == r.states[traced]) {
        } else if (traced < r.writes.size() && state == r.states[traced + 1]) {
            v.untracedWrite = true;
        } else {
            std::string held;
            for (const auto& [key, value] : state) held += " " + key + "=" + std::to_string(value);
            problem("after " + std::to_string(traced) + " traced writes the save holds" + held);
        }
    }
    {
        OpenedOutbox outbox = openOutbox(trial / "data");
        if (!outbox.notice.empty()) problem("the outbox did not open as it is: " + outbox.notice);
        const auto kept = outbox.outbox->events();
        if (kept.size() != events && kept.size() != events + 1)
            problem(std::to_string(events) + " events traced, " + std::to_string(kept.size()) + " in the outbox");
        for (std::size_t i = 0; i < kept.size() && i < r.events.size(); ++i)
            if (kept[i].sequence != std::int64_t(i) + 1 || statusName(kept[i].status) != r.events[i].status ||
                kept[i].text != r.events[i].text)
                problem("outbox event " + std::to_string(i + 1) + " is not the one the game sent");
        if (kept.size() > r.events.size()) problem("the outbox holds more events than the game sent");
    }
    // And the game itself starts on what was left, saying nothing about it.
    const Finished again =
        runToTheEnd({"sim", "--scene", "results", "--seconds", "0.2", "--data", (trial / "data").string()}, trial);
    if (again.ending.exitCode != 0 || !again.err.empty()) problem("the game did not start cleanly again: " + again.err);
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
    std::atomic<int> next{0}, kills{0}, ranOut{0}, inShowers{0}, atLevelEnds{0}, untraced{0}, damaged{0};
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
    std::cout << "kills survived: " << kills.load() - damaged.load() << " of " << kills.load() << " ("
              << inShowers.load() << " inside coin showers, " << atLevelEnds.load() << " at level ends, "
              << untraced.load() << " between a write's commit and its trace line; " << ranOut.load()
              << " runs ended before their kill)\n";
    if (problems.empty()) fs::remove_all(fs::temp_directory_path() / ("escort-kills-" + std::to_string(::getpid())));
}

}  // namespace
}  // namespace escort::test
