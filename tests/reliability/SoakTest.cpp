// A thousand levels played in one process by the autoplay bot, each ending in a scene
// reload: nothing crashes, the saved counters follow the results level by level, and the heap
// does not grow.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>

#include <malloc.h>
#include <unistd.h>

#include "Budget.h"
#include "engine/app/HeadlessRun.h"
#include "engine/app/Pilot.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;

// Heap bytes in use (not what the allocator holds on to): growth here is the game's.
std::int64_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return std::int64_t(m.uordblks + m.hblkhd);
}

struct Counters {
    std::int32_t money, level, levelScore, levelNumScore;
    static Counters of(const KeyValueStore& s)
    {
        return {s.read("money"), s.read("level"), s.read("levelScore"), s.read("levelNumScore")};
    }
};

struct Tally {
    int plays = 0, completed = 0, failed = 0, wraps = 0, faults = 0;
    std::vector<std::string> problems;
    std::int64_t heapAfterWarmUp = -1, heapAtEnd = -1;
};

// Plays `count` levels of one scene, each from its load to the next, and checks the counters
// the game saved against the result each play ended in.
void playLevels(const std::string& scene, int count, const fs::path& data, Tally& tally)
{
    RunOptions options;
    options.scene = scene;
    options.data = data;
    HeadlessRun run(options);
    const std::unique_ptr<Pilot> pilot = makePilot(scene, "bot");
    run.setBeforeFrame([&pilot](HeadlessRun& r) { pilot->beforeFrame(r); });
    const auto problem = [&](const std::string& text) {
        if (tally.problems.size() < 20)
            tally.problems.push_back(scene + " play " + std::to_string(tally.plays) + ": " + text);
    };

    for (int play = 0; play < count; ++play) {
        // The level's first frame: the runner sets its counters to 1 on a fresh save.
        const std::size_t loads = run.outcome().sceneLoads.size(), results = run.outcome().results.size();
        const double startedAt = run.time();
        run.step();
        const Counters before = Counters::of(run.store());
        while (run.outcome().sceneLoads.size() == loads && run.time() - startedAt < 300.0) run.step();
        if (run.outcome().sceneLoads.size() == loads) {
            problem("the level never ended");
            return;
        }
        ++tally.plays;
        const Counters after = Counters::of(run.store());
        const auto& said = run.outcome().results;
        if (said.size() != results + 1) {
            problem(std::to_string(said.size() - results) + " results in one play");
            continue;
        }
        const LevelResult& r = said.back();
        const bool runner = scene == "runner";
        if (r.completed) {
            ++tally.completed;
            const std::int32_t reward = static_cast<std::int32_t>(float(r.money) * float(r.multiplier));
            if (after.money != before.money + reward) problem("the reward was not saved once");
            if (after.level != before.level + 1) problem("\"level\" did not advance once");
            const std::int32_t cycle = before.levelNumScore == 10 ? 1 : before.levelNumScore + 1;
            if (runner && (after.levelScore != before.levelScore + 1 || after.levelNumScore != cycle))
                problem("the runner counters did not advance once");
            tally.wraps += runner && before.levelNumScore == 10;
        } else {
            ++tally.failed;
            if (after.money != before.money || after.level != before.level) problem("a lost level changed the save");
        }
        if ((!runner || !r.completed) &&
            (after.levelScore != before.levelScore || after.levelNumScore != before.levelNumScore))
            problem("the runner counters moved without a runner completion");
        if (after.levelNumScore < 1 || after.levelNumScore > 10) problem("the cycle left 1 to 10");
        if (play == 10 && tally.heapAfterWarmUp < 0) tally.heapAfterWarmUp = heapInUse();
    }
    tally.faults += int(run.outcome().faults);
    tally.heapAtEnd = heapInUse();
}

TEST(Soak, AThousandLevelsInOneProcessKeepTheCountersAndTheHeap)
{
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path data = base / ("escort-soak-" + std::to_string(::getpid()));
    fs::remove_all(data);
    // Mostly runner levels, which are quick to play; a dome level now and then, each block
    // in a game started afresh over the same save. Under the sanitizers a dome level costs
    // minutes, and the dome's reloads are theirs in the kill and emptied-reference tests: the
    // soak there plays runner levels only, enough for the cycle to wrap.
    const int plays = std::max(repetitions("ESCORT_SOAK_PLAYS", 1000, 30), 20);
    const int domes = plays / 40;
    Tally runner, dome;
    playLevels("runner", (plays - 2 * domes) / 2, data, runner);
    playLevels("dome", domes, data, dome);
    const std::int64_t runnerHeapAtFirstEnd = runner.heapAtEnd;
    playLevels("runner", plays - 2 * domes - (plays - 2 * domes) / 2, data, runner);
    playLevels("dome", domes, data, dome);
    fs::remove_all(data);

    for (const Tally* t : {&runner, &dome})
        for (const auto& p : t->problems) ADD_FAILURE() << p;
    EXPECT_EQ(runner.plays + dome.plays, plays);
    EXPECT_GT(runner.completed, 0);
    EXPECT_GT(runner.wraps, 0) << "the cycle never came round from 10 to 1, so its wrap went unchecked";
    const std::int64_t growth = runner.heapAtEnd - runner.heapAfterWarmUp;
    std::cout << "soak: " << runner.plays + dome.plays << " plays in one process with the "
              << makePilot("runner", "bot")->name() << " pilot: runner " << runner.completed << " won, "
              << runner.failed << " lost, the cycle wrapped " << runner.wraps << " times; dome " << dome.completed
              << " won, " << dome.failed << " lost; " << runner.faults + dome.faults
              << " faults; heap in use after the runner's "
              << "warm-up " << runner.heapAfterWarmUp << " B, after its first block " << runnerHeapAtFirstEnd
              << " B, at the end " << runner.heapAtEnd << " B (growth " << growth << " B)\n";
    // Under AddressSanitizer the heap figures are its allocator's, not the game's.
    if (!kUnderSanitizers) {
        EXPECT_LT(growth, 2 * 1024 * 1024);
    }
}

}  // namespace
}  // namespace escort::test
