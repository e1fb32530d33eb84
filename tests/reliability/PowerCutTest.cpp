// The power cut at every moment the game syncs a file: the disk keeps what was synced, and of
// what was not, any part (each unsynced write kept or lost, the last one torn at a sector or
// left as zeros). Each such disk is rebuilt from the log of everything the game wrote to its
// data folder, in order (synclog/sync_log.c, preloaded into a real run), and opened as the game
// opens it: the save holds the writes traced by then, or the one in flight (a hook's writes kept
// together counting as one), never less; the outbox each traced report once, in order; no level
// is reported complete that the save still holds to play; and on a sample of them the game plays
// a level to its end.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "Budget.h"
#include "Child.h"
#include "PlayOn.h"
#include "SaveStates.h"
#include "Scenarios.h"
#include "support/Columns.h"
#include "support/TraceReader.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;

// One record of the log, as sync_log.c writes it.
struct Logged {
    enum Kind : std::uint32_t { Open = 1, Write = 2, Truncate = 3, Sync = 4, Remove = 5, Rename = 6, Trace = 7 };
    Kind kind;
    int fd;
    std::uint64_t offset, length;
    std::string path, data;
};

std::vector<Logged> readLog(const fs::path& file)
{
    const std::string bytes = readWholeFile(file);
    std::vector<Logged> log;
    struct Header {
        std::uint32_t kind;
        std::int32_t fd;
        std::uint64_t offset, length;
        std::uint32_t pathLength, unused;
    };
    for (std::size_t at = 0; at + sizeof(Header) <= bytes.size();) {
        Header h;
        std::memcpy(&h, bytes.data() + at, sizeof h);
        at += sizeof h;
        Logged r{Logged::Kind(h.kind), h.fd, h.offset, h.length, bytes.substr(at, h.pathLength), ""};
        at += h.pathLength;
        if (r.kind == Logged::Write || r.kind == Logged::Trace) {
            r.data = bytes.substr(at, h.length);
            at += h.length;
        }
        log.push_back(std::move(r));
    }
    return log;
}

// A change to a file not yet synced: a write, or a truncation.
struct Unsynced {
    bool truncation = false;
    std::uint64_t offset = 0;  // of a write; a truncation's new length
    std::string data;
};

void applyChange(std::string& file, const Unsynced& change)
{
    if (change.truncation) {
        file.resize(change.offset);
        return;
    }
    if (file.size() < change.offset + change.data.size()) file.resize(change.offset + change.data.size());
    file.replace(change.offset, change.data.size(), change.data);
}

struct DiskFile {
    std::string synced;
    std::vector<Unsynced> unsynced;
};

// What a cut leaves of the writes not yet synced.
enum class Cut { AllLost, AllKept, SomeKept, LastTorn, LastZeroed };
constexpr Cut kCuts[] = {Cut::AllLost, Cut::AllKept, Cut::SomeKept, Cut::LastTorn, Cut::LastZeroed};

std::string contentAfter(const DiskFile& file, Cut cut, std::mt19937& random)
{
    std::string content = file.synced;
    for (std::size_t i = 0; i < file.unsynced.size(); ++i) {
        Unsynced change = file.unsynced[i];
        const bool last = i + 1 == file.unsynced.size();
        if (cut == Cut::AllLost || (cut == Cut::SomeKept && random() % 2 == 0)) continue;
        if (last && !change.truncation && cut == Cut::LastTorn) {
            // Sectors of 512 bytes reach the disk one by one: the write stops at one of them.
            const std::size_t sectors = (change.data.size() + 511) / 512;
            change.data.resize(std::min(change.data.size(), 512 * std::size_t(random() % sectors)));
        }
        if (last && !change.truncation && cut == Cut::LastZeroed) change.data.assign(change.data.size(), '\0');
        applyChange(content, change);
    }
    return content;
}

// The disk as the log has it at one moment: every file in the data folder, synced and not.
class Disk {
public:
    explicit Disk(fs::path folder) : folder_(std::move(folder)) { }

    void take(const Logged& r)
    {
        switch (r.kind) {
        case Logged::Open:
            fds_[r.fd] = r.path;
            files_[r.path];
            break;
        case Logged::Write:
            files_[fds_.at(r.fd)].unsynced.push_back({false, r.offset, r.data});
            break;
        case Logged::Truncate:
            files_[fds_.at(r.fd)].unsynced.push_back({true, r.offset, ""});  // its new length
            break;
        case Logged::Sync: {
            DiskFile& file = files_[fds_.at(r.fd)];
            for (const Unsynced& change : file.unsynced) applyChange(file.synced, change);
            file.unsynced.clear();
            break;
        }
        case Logged::Remove:
            files_.erase(r.path);
            break;
        case Logged::Rename: {
            const std::string from = r.path.substr(0, r.path.find('\n')), to = r.path.substr(r.path.find('\n') + 1);
            if (files_.count(from)) files_[to] = files_[from];
            files_.erase(from);
            break;
        }
        case Logged::Trace:
            trace_ += r.data;
            break;
        }
    }

    bool anythingUnsynced() const
    {
        for (const auto& [path, file] : files_)
            if (!file.unsynced.empty()) return true;
        return false;
    }

    // The files as the cut leaves them, in `data`. The index of a log is never worth keeping
    // over a cut (SQLite makes it again from the log); the folder itself is no file.
    void writeTo(const fs::path& data, Cut cut, std::mt19937& random) const
    {
        fs::remove_all(data);
        fs::create_directories(data);
        for (const auto& [path, file] : files_) {
            if (fs::path(path) == folder_ || path.ends_with("-shm")) continue;
            std::ofstream(data / fs::path(path).filename(), std::ios::binary) << contentAfter(file, cut, random);
        }
    }

    const std::string& trace() const noexcept { return trace_; }

private:
    fs::path folder_;
    std::map<int, std::string> fds_;
    std::map<std::string, DiskFile> files_;
    std::string trace_;
};

struct Figures {
    int states = 0, syncs = 0, wrongSaves = 0, twice = 0, problems = 0, played = 0, playedEnded = 0;
};

// The first few problems are told; a broken save would otherwise fill the screen.
constexpr int kProblemsTold = 20;

// One real run of `s` with every write logged, then the disk after a cut at each of its syncs.
// How often a state is played on, and at which syncs the power is cut: every one, or under the
// sanitizers one in four.
struct Sampling {
    int playEvery = repetitions("ESCORT_CUTS_PLAY_EVERY", 40, 100);
    int syncEvery = repetitions("ESCORT_CUTS_SYNC_EVERY", 1, 4);
};

void cutEverySync(const Scenario& s, const fs::path& root, const Sampling& sampling, Figures& figures)
{
    const fs::path run = root / s.name, data = run / "data", log = run / "sync.log";
    fs::create_directories(run);
    std::vector<std::string> environment = {"LD_PRELOAD=" + std::string(ESCORT_SYNC_LOG),
        "ESCORT_SYNC_LOG=" + log.string(), "ESCORT_SYNC_FOLDER=" + data.string(),
        "ESCORT_SYNC_TRACE=" + (run / "trace.jsonl").string()};
    // The recorder comes before the sanitizers' own library, which then need not be first.
    if (kUnderSanitizers) environment.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
    std::vector<std::string> args = s.args();
    args.insert(args.end(), {"--data", data.string(), "--trace", (run / "trace.jsonl").string()});
    {
        Child game(args, run / "out.txt", run / "err.txt", {}, ESCORT_BINARY, environment);
        const Ending ending = game.wait();
        ASSERT_EQ(ending.exitCode, 0) << s.name << ": " << readWholeFile(run / "err.txt").substr(0, 200);
    }
    const Reference r = referenceOf(traceLines(readWholeFile(run / "trace.jsonl")));
    const std::vector<Logged> records = readLog(log);
    Disk disk(data);
    for (const Logged& record : records) disk.take(record);
    ASSERT_TRUE(disk.trace() == readWholeFile(run / "trace.jsonl")) << s.name << ": the log missed trace lines";

    Disk replay(data);
    std::mt19937 random(20270103u);
    std::size_t at = 0;
    // Opened where a sync costs nothing, when there is such a place: thousands of states.
    const fs::path state = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : root) /
        ("escort-power-state-" + std::to_string(::getpid()));
    const auto judge = [&](Cut cut) {
        replay.writeTo(state / "data", cut, random);
        const SaveVerdict v = judgeWhatWasLeft(r, traceLines(replay.trace()), state / "data");
        ++figures.states;
        figures.wrongSaves += v.wrongSave;
        for (const std::string& problem : v.problems) {
            figures.twice += problem.find("still holds it to play") != std::string::npos;
            if (++figures.problems <= kProblemsTold)
                ADD_FAILURE() << inColumns(s.name + ", cut at record " + std::to_string(at) + ": " + problem);
        }
        if (figures.states % sampling.playEvery != 0) return;
        const PlayedLevel played = playALevel(s.scene, state / "data", state);
        ++figures.played;
        figures.playedEnded += played.ended;
        EXPECT_TRUE(played.ended) << inColumns(
            s.name + ", cut at record " + std::to_string(at) + ": " + played.problem);
    };
    for (; at < records.size(); ++at) {
        if (records[at].kind == Logged::Sync && figures.syncs++ % sampling.syncEvery == 0) {
            if (replay.anythingUnsynced())
                for (const Cut cut : kCuts) judge(cut);
            replay.take(records[at]);
            judge(Cut::AllKept);
        } else {
            replay.take(records[at]);
        }
    }
    fs::remove_all(state);
}

TEST(PowerCuts, EveryCutAtASyncKeepsWhatWasSyncedAndTheGamePlaysOn)
{
    const fs::path root = fs::temp_directory_path() / ("escort-power-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    std::vector<Scenario> scenarios = {runnerScenario(root), resultsScenario()};
    if (!kUnderSanitizers) scenarios.push_back(domeScenario());
    Figures figures;
    const Sampling sampling;
    for (const Scenario& s : scenarios) cutEverySync(s, root, sampling, figures);
    EXPECT_EQ(figures.problems, 0);
    EXPECT_GT(figures.states, 500 / sampling.syncEvery);
    EXPECT_GT(figures.played, 0);
    std::cout << "power cuts: " << figures.states << " disks at " << figures.syncs
              << " syncs (the unsynced writes all lost, all kept, some kept, the last torn or zeroed)\n"
              << "  followed by a wrong save: " << figures.wrongSaves
              << ", by a level reported twice: " << figures.twice << "; played on: " << figures.playedEnded << " of "
              << figures.played << " to a level's end\n";
    if (!::testing::Test::HasFailure()) fs::remove_all(root);
}

}  // namespace
}  // namespace escort::test
