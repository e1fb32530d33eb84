// The game started on a damaged save, or on a folder it cannot write: it plays, says what
// happened in one line on standard error, keeps the damaged file aside untouched, and goes on
// with the first values (or, where nothing can be written, with what was saved, in memory).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

#include "Child.h"
#include "engine/analytics/Analytics.h"
#include "engine/store/SaveFile.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqliteStore.h"
#include "support/TraceReader.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;

class DamagedSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() /
            ("escort-damaged-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override
    {
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }

    fs::path fresh(const std::string& name)
    {
        const fs::path folder = root / name;
        fs::create_directories(folder / "data");
        return folder;
    }

    fs::path root;
};

void writeRandomBytes(const fs::path& file, std::size_t count, unsigned seed)
{
    std::mt19937 bytes(seed);
    std::ofstream out(file, std::ios::binary);
    for (std::size_t i = 0; i < count; ++i) out.put(char(bytes()));
}

// A save as a player would have it after a few levels, closed cleanly.
void writeSomeProgress(const fs::path& file)
{
    SqliteStore store(file);
    for (const auto& [key, value] :
        {std::pair{"money", 4321}, {"level", 7}, {"vibro", 0}, {"sound", 1}, {"levelScore", 12}, {"levelNumScore", 2}})
        store.write(key, value);
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines = wholeLines(text);
    if (!text.empty() && text.back() != '\n') lines.push_back(text.substr(text.rfind('\n') + 1));
    return lines;
}

// The six keys as a fresh install has them once the runner has started.
const std::vector<TracedWrite> kFirstValues = {
    {"money", 0}, {"level", 1}, {"vibro", 1}, {"sound", 1}, {"levelScore", 1}, {"levelNumScore", 1}};

TEST_F(DamagedSave, ADamagedSaveFileIsKeptAsideSaidInOneLineAndTheGameStartsFresh)
{
    struct Damage {
        const char* what;
        std::function<void(const fs::path& save)> make;
        const char* reason;  // part of the line
    };
    const std::vector<Damage> damages = {
        {"random bytes", [](const fs::path& f) { writeRandomBytes(f, 8192, 1); }, "not a database"},
        {"a few random bytes", [](const fs::path& f) { writeRandomBytes(f, 37, 2); }, "not a database"},
        {"truncated inside the header",
            [](const fs::path& f) {
                writeSomeProgress(f);
                fs::resize_file(f, 60);
            },
            ""},
        {"truncated inside the table",
            [](const fs::path& f) {
                writeSomeProgress(f);
                fs::resize_file(f, 5000);
            },
            ""},
        {"a damaged page",
            [](const fs::path& f) {
                writeSomeProgress(f);
                std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
                io.seekp(4096 + 8);
                for (int i = 0; i < 190; ++i) io.put(char(0x5a ^ i));
            },
            "damaged"},
        {"another game's tables",
            [](const fs::path& f) { SqliteDatabase(f).execute("CREATE TABLE players (name TEXT, score INTEGER)"); },
            "not a save of this game"},
        {"our table beside a foreign one",
            [](const fs::path& f) {
                writeSomeProgress(f);
                SqliteDatabase(f).execute("CREATE TABLE extra (x)");
            },
            "not a save of this game"},
        {"our table with other columns",
            [](const fs::path& f) { SqliteDatabase(f).execute("CREATE TABLE saved_state (name TEXT, amount REAL)"); },
            ""},
        {"a value that is not a whole number",
            [](const fs::path& f) {
                writeSomeProgress(f);
                SqliteDatabase(f).execute("UPDATE saved_state SET value = 'lots' WHERE key = 'money'");
            },
            "not a whole number"},
        {"a value beyond 32 bits",
            [](const fs::path& f) {
                writeSomeProgress(f);
                SqliteDatabase(f).execute("UPDATE saved_state SET value = 1099511627776 WHERE key = 'money'");
            },
            "too large"},
        {"a folder where the file should be", [](const fs::path& f) { fs::create_directories(f / "inside"); }, ""},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        const fs::path folder = fresh(std::string(d.what));
        const fs::path save = saveFilePath(folder / "data");
        d.make(save);
        fs::remove(fs::path(save) += "-wal");
        fs::remove(fs::path(save) += "-shm");
        const bool wasFile = fs::is_regular_file(save);
        const std::string before = wasFile ? readWholeFile(save) : "";

        const Finished run = runToTheEnd({"sim", "--scene", "runner", "--seconds", "1", "--data",
                                             (folder / "data").string(), "--trace", (folder / "trace.jsonl").string()},
            folder);
        EXPECT_EQ(run.ending.exitCode, 0) << run.err;
        const auto said = linesOf(run.err);
        ASSERT_EQ(said.size(), 1u) << run.err;
        EXPECT_NE(said[0].find("could not be read"), std::string::npos) << said[0];
        EXPECT_NE(said[0].find(d.reason), std::string::npos) << said[0];
        EXPECT_NE(said[0].find("kept as " + save.string() + ".damaged-1"), std::string::npos) << said[0];
        EXPECT_NE(run.out.find("headless for 60 frames"), std::string::npos) << run.out;

        // Aside as it was; the game went on from the first values, and saved them.
        const fs::path aside = fs::path(save) += ".damaged-1";
        ASSERT_TRUE(fs::exists(aside));
        if (wasFile) {
            EXPECT_EQ(readWholeFile(aside), before);
        }
        EXPECT_EQ(writesIn(traceLines(readWholeFile(folder / "trace.jsonl"))), kFirstValues);
        OpenedSave reopened = openSave(folder / "data");
        EXPECT_TRUE(reopened.notice.empty()) << reopened.notice;
        EXPECT_EQ(reopened.store->read("money"), 0);
        EXPECT_EQ(reopened.store->read("levelNumScore"), 1);
    }
}

TEST_F(DamagedSave, ADamagedOutboxIsKeptAsideAndTheSaveIsLeftAlone)
{
    const fs::path folder = fresh("outbox");
    writeSomeProgress(saveFilePath(folder / "data"));
    writeRandomBytes(folder / "data" / "analytics.db", 5000, 3);
    const Finished run = runToTheEnd({"sim", "--scene", "runner", "--seconds", "1", "--data",
                                         (folder / "data").string(), "--trace", (folder / "trace.jsonl").string()},
        folder);
    EXPECT_EQ(run.ending.exitCode, 0) << run.err;
    const auto said = linesOf(run.err);
    ASSERT_EQ(said.size(), 1u) << run.err;
    EXPECT_NE(said[0].find("analytics outbox"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("kept as"), std::string::npos) << said[0];
    EXPECT_TRUE(fs::exists(folder / "data" / "analytics.db.damaged-1"));
    // The player's progress is untouched, and the level start went to the new outbox.
    EXPECT_TRUE(writesIn(traceLines(readWholeFile(folder / "trace.jsonl"))).empty());
    EXPECT_EQ(openSave(folder / "data").store->read("money"), 4321);
    const auto events = openOutbox(folder / "data").outbox->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, "Level 12");
}

// Runs the game as a player who may not write the folder: as root, that is another user.
std::vector<std::string> asSomeoneElse()
{
    if (::geteuid() != 0) return {};
    return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}

TEST_F(DamagedSave, AFolderThatCannotBeWrittenPlaysInMemoryShowingWhatWasSavedAndSaysSo)
{
    if (::geteuid() == 0 && ::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "root without setpriv";
    const fs::path folder = fresh("read-only");
    fs::permissions(root, fs::perms::all, fs::perm_options::add);
    fs::permissions(folder, fs::perms::all, fs::perm_options::add);
    const fs::path data = folder / "data";
    writeSomeProgress(saveFilePath(data));
    {
        OpenedOutbox outbox = openOutbox(data);
    }
    std::map<fs::path, std::string> before;
    for (const auto& entry : fs::directory_iterator(data)) before[entry.path()] = readWholeFile(entry.path());
    fs::permissions(data,
        fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
            fs::perms::others_read | fs::perms::others_exec);

    // A reward is taken in memory: the money goes up from what was saved.
    const Finished run = runToTheEnd({"sim", "--scene", "results", "--seconds", "6", "--data", data.string(), "--trace",
                                         (folder / "trace.jsonl").string(), "--complete", "0.5,1,100,2", "--input",
                                         (fs::path(__FILE__).parent_path() / "data" / "three_rewards.jsonl").string()},
        folder, asSomeoneElse());
    EXPECT_EQ(run.ending.exitCode, 0) << run.err;
    const auto said = linesOf(run.err);
    ASSERT_EQ(said.size(), 1u) << run.err;
    EXPECT_NE(said[0].find("cannot be written"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("progress will not be kept"), std::string::npos) << said[0];
    const auto writes = writesIn(traceLines(readWholeFile(folder / "trace.jsonl")));
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.front(), (TracedWrite{"level", 8}));
    EXPECT_EQ(writes.back(), (TracedWrite{"money", 4321 + 200}));

    // What is saved can still be looked at.
    const Finished looked = runToTheEnd({"store", "--data", data.string()}, folder, asSomeoneElse());
    EXPECT_EQ(looked.ending.exitCode, 0) << looked.err;
    EXPECT_NE(looked.out.find("money: 4321\n"), std::string::npos) << looked.out;

    // Nothing in the folder changed, and nothing was added to it.
    std::map<fs::path, std::string> after;
    for (const auto& entry : fs::directory_iterator(data)) after[entry.path()] = readWholeFile(entry.path());
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace escort::test
