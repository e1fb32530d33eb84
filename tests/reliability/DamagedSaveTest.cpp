// The game started on a damaged save, or on a folder it cannot write: it plays, says what
// happened in one line on standard error, keeps the damaged file aside untouched, and goes on
// with the first values (or, where nothing can be written, with what was saved, in memory).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

#include "Child.h"
#include "PlayOn.h"
#include "ThePlayer.h"
#include "engine/analytics/Analytics.h"
#include "engine/store/CopyFile.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SaveFile.h"
#include "engine/store/SqliteDatabase.h"
#include "support/Columns.h"
#include "support/TestFolder.h"
#include "support/TraceReader.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;

class DamagedSave : public ::testing::Test {
protected:
    void SetUp() override { root = folderOfThisTest("damaged"); }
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

// A save as a player would have it after a few levels, closed cleanly, with its copy file
// beside it when it goes into a data folder.
void writeSomeProgress(const fs::path& file)
{
    fs::create_directories(file.parent_path());
    const fs::path folder = file.parent_path() / ("writing-" + file.filename().string());
    {
        OpenedSave save = openSave(folder);
        for (const auto& [key, value] : {std::pair{"money", 4321}, {"level", 7}, {"vibro", 0}, {"sound", 1},
                 {"levelScore", 12}, {"levelNumScore", 2}})
            save.store->write(key, value);
        save.store->keepCopy();  // as a scene load keeps it
    }
    fs::rename(saveFilePath(folder), file);
    if (file.filename() == "save.db") fs::rename(copyFilePath(folder), copyFilePath(file.parent_path()));
    fs::remove_all(folder);
}

// Bytes of a file changed in place.
void overwrite(const fs::path& file, std::size_t at, const std::string& bytes)
{
    std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(std::streamoff(at));
    io << bytes;
}

// The game started on FOLDER/data for a second of the runner, its trace in FOLDER/trace.jsonl.
Finished aSecondOfTheRunner(const fs::path& folder)
{
    return runToTheEnd({"sim", "--scene", "runner", "--seconds", "1", "--data", (folder / "data").string(), "--trace",
                           (folder / "trace.jsonl").string()},
        folder);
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

// The rows whose checks still hold come back from a damaged file: here, from the copy beside a
// damaged table, and from a save beside another game's table.
TEST_F(DamagedSave, ADamagedSaveFileIsKeptAsideSaidInOneLineAndTheGameStartsFresh)
{
    struct Damage {
        const char* what;
        std::function<void(const fs::path& save)> make;
        const char* reason;  // part of the line
        bool recovered = false;  // every value comes back from it
    };
    const std::vector<Damage> damages = {
        {"random bytes", [](const fs::path& f) { writeRandomBytes(f, 8192, 1); }, "not a database"},
        {"a few random bytes", [](const fs::path& f) { writeRandomBytes(f, 37, 2); }, "not a database"},
        // The first page names the tables: hit there, nothing of the file can be read, and every
        // value comes from the copy file.
        {"truncated inside the header",
            [](const fs::path& f) {
                writeSomeProgress(f);
                fs::resize_file(f, 60);
            },
            "", true},
        {"truncated inside the table",
            [](const fs::path& f) {
                writeSomeProgress(f);
                fs::resize_file(f, 5000);
            },
            "", true},
        {"its header zeroed",
            [](const fs::path& f) {
                writeSomeProgress(f);
                overwrite(f, 0, std::string(100, '\0'));
            },
            "", true},
        {"its magic changed",
            [](const fs::path& f) {
                writeSomeProgress(f);
                overwrite(f, 0, "SQLite format 4");
            },
            "not a database", true},
        {"the cells naming its tables hit",
            [](const fs::path& f) {
                writeSomeProgress(f);
                std::string page = readWholeFile(f).substr(0, 4096);
                const std::size_t at = page.find("CREATE TABLE saved_state");
                ASSERT_NE(at, std::string::npos);
                overwrite(f, at, "CREATE TABLE xaved_ztate");
            },
            "", true},
        {"a damaged page",
            [](const fs::path& f) {
                writeSomeProgress(f);
                std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
                io.seekp(4096 + 8);
                for (int i = 0; i < 190; ++i) io.put(char(0x5a ^ i));
            },
            "damaged", true},
        {"another game's tables",
            [](const fs::path& f) { SqliteDatabase(f).execute("CREATE TABLE players (name TEXT, score INTEGER)"); },
            "not a save of this game"},
        {"our table beside a foreign one",
            [](const fs::path& f) {
                writeSomeProgress(f);
                SqliteDatabase(f).execute("CREATE TABLE extra (x)");
            },
            "not a save of this game", true},
        {"our table with other columns",
            [](const fs::path& f) { SqliteDatabase(f).execute("CREATE TABLE saved_state (name TEXT, amount REAL)"); },
            ""},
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

        const Finished run = aSecondOfTheRunner(folder);
        EXPECT_EQ(run.ending.exitCode, 0) << inColumns(run.err);
        const auto said = linesOf(run.err);
        ASSERT_EQ(said.size(), 1u) << inColumns(run.err);
        EXPECT_NE(said[0].find("could not be read"), std::string::npos) << inColumns(said[0]);
        EXPECT_NE(said[0].find(d.reason), std::string::npos) << inColumns(said[0]);
        EXPECT_NE(said[0].find("kept as " + save.string() + ".damaged-1"), std::string::npos) << inColumns(said[0]);
        EXPECT_NE(run.out.find("headless for 60 frames"), std::string::npos) << inColumns(run.out);

        // Aside as it was; the game went on from what could be recovered, or from the first
        // values, and saved them.
        const fs::path aside = fs::path(save) += ".damaged-1";
        ASSERT_TRUE(fs::exists(aside));
        if (wasFile) {
            EXPECT_TRUE(readWholeFile(aside) == before) << "the damaged file was changed";
        }
        EXPECT_EQ(said[0].find("recovered") != std::string::npos, d.recovered) << inColumns(said[0]);
        const auto writes = writesIn(traceLines(readWholeFile(folder / "trace.jsonl")));
        {
            OpenedSave reopened = openSave(folder / "data");
            EXPECT_TRUE(reopened.notice.empty()) << inColumns(reopened.notice);
            if (d.recovered) {
                EXPECT_TRUE(writes.empty());
                EXPECT_EQ(reopened.store->read("money"), 4321);
                EXPECT_EQ(reopened.store->read("levelNumScore"), 2);
            } else {
                EXPECT_EQ(writes, kFirstValues);
                EXPECT_EQ(reopened.store->read("money"), 0);
                EXPECT_EQ(reopened.store->read("levelNumScore"), 1);
            }
        }
        const PlayedLevel played = playALevel("runner", folder / "data", folder);
        EXPECT_TRUE(played.ended) << played.problem;
    }
}

// A save that holds nothing beside a copy file that holds the player's progress was lost, not
// begun: removed, or emptied by the system after a crash. The game goes on from the copy.
TEST_F(DamagedSave, ASaveLostBesideItsCopyFileGoesOnFromTheCopy)
{
    for (const char* how : {"removed", "emptied"}) {
        SCOPED_TRACE(how);
        const fs::path folder = fresh(how);
        const fs::path save = saveFilePath(folder / "data");
        writeSomeProgress(save);
        if (std::string(how) == "removed")
            fs::remove(save);
        else
            fs::resize_file(save, 0);

        const Finished run = aSecondOfTheRunner(folder);
        EXPECT_EQ(run.ending.exitCode, 0) << inColumns(run.err);
        const auto said = linesOf(run.err);
        ASSERT_EQ(said.size(), 1u) << inColumns(run.err);
        EXPECT_NE(said[0].find("the save file " + save.string() + " held nothing; the game goes on from its copy"),
            std::string::npos)
            << inColumns(said[0]);
        EXPECT_NE(said[0].find("level, levelNumScore, levelScore, money, sound and vibro"), std::string::npos)
            << inColumns(said[0]);
        // Level 12 is played, and nothing starts afresh.
        const auto lines = traceLines(readWholeFile(folder / "trace.jsonl"));
        EXPECT_EQ(eventsIn(lines), (std::vector<TracedEvent>{{"start", "Level 12"}}));
        EXPECT_TRUE(writesIn(lines).empty());
        {
            OpenedSave reopened = openSave(folder / "data");
            EXPECT_EQ(reopened.notice, "") << inColumns(reopened.notice);
            EXPECT_EQ(reopened.store->read("money"), 4321);
        }
        const PlayedLevel played = playALevel("runner", folder / "data", folder);
        EXPECT_TRUE(played.ended) << played.problem;
    }
}

// A damaged value is not a damaged save: the rest of it is kept, the value comes from the copy
// kept when the last level ended, and the player is told in one line. (Each kind of damaged
// value is in the store's own tests.)
TEST_F(DamagedSave, AKeyWhoseNameIsDamagedIsTakenFromTheCopyAndTheGamePlaysOn)
{
    const fs::path folder = fresh("key-name");
    const fs::path save = saveFilePath(folder / "data");
    writeSomeProgress(save);
    SqliteDatabase(save).execute("UPDATE saved_state SET key = 'mon?y' WHERE key = 'money'");

    const Finished run = aSecondOfTheRunner(folder);
    EXPECT_EQ(run.ending.exitCode, 0) << inColumns(run.err);
    const auto said = linesOf(run.err);
    ASSERT_EQ(said.size(), 1u) << inColumns(run.err);
    EXPECT_NE(said[0].find("money was taken from the copy"), std::string::npos) << inColumns(said[0]);
    EXPECT_FALSE(fs::exists(fs::path(save) += ".damaged-1"));
    // The runner played level 12 from the rest of the save, and nothing started afresh.
    const auto lines = traceLines(readWholeFile(folder / "trace.jsonl"));
    EXPECT_EQ(eventsIn(lines), (std::vector<TracedEvent>{{"start", "Level 12"}}));
    EXPECT_TRUE(writesIn(lines).empty());
    OpenedSave reopened = openSave(folder / "data");
    EXPECT_EQ(reopened.notice, "");
    EXPECT_EQ(reopened.store->read("money"), 4321);
}

// A save of a hundred thousand rows beside the game's own, written as the game writes one.
void writeManyRows(const fs::path& data, bool damaged)
{
    {
        OpenedSave save = openSave(data);
        const StoreBatch together(*save.store);
        for (int i = 0; i < 100000; ++i) save.store->write("row-" + std::to_string(i), i);
        save.store->keepCopy();
    }
    if (damaged)
        SqliteDatabase(saveFilePath(data)).execute("UPDATE saved_state SET checksum = 1; DELETE FROM saved_state_copy");
}

// However many rows a save holds, the line about them is short, and a scene load writes only the
// values that changed into the copy, not the whole copy again.
TEST_F(DamagedSave, ASaveOfAHundredThousandRowsIsToldInAShortLineAndItsCopyIsNotWrittenAgainWhole)
{
    const fs::path damaged = fresh("many-damaged");
    writeManyRows(damaged / "data", true);
    const Finished run = aSecondOfTheRunner(damaged);
    EXPECT_EQ(run.ending.exitCode, 0) << inColumns(run.err.substr(0, 300));
    const auto said = linesOf(run.err);
    ASSERT_EQ(said.size(), 1u) << inColumns(run.err.substr(0, 300));
    EXPECT_LT(said[0].size(), 400u) << inColumns(said[0].substr(0, 300));
    EXPECT_NE(said[0].find("and 99995 more could not be recovered"), std::string::npos)
        << inColumns(said[0].substr(0, 300));
    const PlayedLevel afterDamage = playALevel("runner", damaged / "data", damaged);
    EXPECT_TRUE(afterDamage.ended) << afterDamage.problem;

    // A level won, its scene loaded again, and the game killed once the next level has started:
    // the log then holds every page written since the launch.
    const fs::path good = fresh("many-good");
    writeManyRows(good / "data", false);
    const fs::path trace = good / "trace.jsonl";
    {
        Child game({"sim", "--scene", "runner", "--bot", "--seconds", "25", "--data", (good / "data").string(),
                       "--trace", trace.string()},
            good / "out.txt", good / "err.txt");
        while (game.running() && countEvents(only(traceLines(readWholeFile(trace)), "analytics"), "analytics") < 3)
            ::usleep(1000);
        game.kill();
        game.wait();
    }
    ASSERT_EQ(countEvents(traceLines(readWholeFile(trace)), "scene"), 2u) << readWholeFile(good / "err.txt");
    const auto log = fs::path(saveFilePath(good / "data")) += "-wal";
    ASSERT_TRUE(fs::exists(log));
    // The copy of all rows is some 4 MB; a level's writes, a few hundred kilobytes.
    EXPECT_LT(fs::file_size(log), 1500000u) << "the whole copy was written again";
    const PlayedLevel played = playALevel("runner", good / "data", good);
    EXPECT_TRUE(played.ended) << played.problem;
}

TEST_F(DamagedSave, ADamagedOutboxIsKeptAsideAndTheSaveIsLeftAlone)
{
    const fs::path folder = fresh("outbox");
    writeSomeProgress(saveFilePath(folder / "data"));
    writeRandomBytes(folder / "data" / "analytics.db", 5000, 3);
    const Finished run = aSecondOfTheRunner(folder);
    EXPECT_EQ(run.ending.exitCode, 0) << inColumns(run.err);
    const auto said = linesOf(run.err);
    ASSERT_EQ(said.size(), 1u) << inColumns(run.err);
    EXPECT_NE(said[0].find("analytics outbox"), std::string::npos) << inColumns(said[0]);
    EXPECT_NE(said[0].find("kept as"), std::string::npos) << inColumns(said[0]);
    EXPECT_TRUE(fs::exists(folder / "data" / "analytics.db.damaged-1"));
    // The player's progress is untouched, and the level start went to the new outbox.
    EXPECT_TRUE(writesIn(traceLines(readWholeFile(folder / "trace.jsonl"))).empty());
    EXPECT_EQ(openSave(folder / "data").store->read("money"), 4321);
    const auto events = openOutbox(folder / "data").outbox->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, "Level 12");
}

// Three rewards taken on the result screen, from a script of the test's own: the player may
// not be able to read the checkout's.
std::vector<std::string> threeRewards(const fs::path& folder, const fs::path& data)
{
    fs::copy_file(testsFolder() / "reliability" / "data" / "three_rewards.jsonl", folder / "three_rewards.jsonl",
        fs::copy_options::overwrite_existing);
    return {"sim", "--scene", "results", "--seconds", "6", "--data", data.string(), "--trace",
        (folder / "trace.jsonl").string(), "--complete", "0.5,1,100,2", "--input",
        (folder / "three_rewards.jsonl").string()};
}

// The files in `folder` whose names begin with `prefix`, and what each holds.
std::map<fs::path, std::string> filesIn(const fs::path& folder, const std::string& prefix = "")
{
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) files[entry.path()] = readWholeFile(entry.path());
    return files;
}

TEST_F(DamagedSave, AFolderThatCannotBeWrittenPlaysInMemoryShowingWhatWasSavedAndSaysSo)
{
    const ThePlayer& player = ThePlayer::get();
    if (!player.unavailable().empty()) GTEST_SKIP() << player.unavailable();
    const fs::path folder = fresh("read-only");
    fs::permissions(root, fs::perms::all, fs::perm_options::add);
    const fs::path data = folder / "data";
    writeSomeProgress(saveFilePath(data));
    {
        OpenedOutbox outbox = openOutbox(data);
    }
    const std::vector<std::string> rewards = threeRewards(folder, data);
    player.owns(folder);
    const std::map<fs::path, std::string> before = filesIn(data);
    fs::permissions(data,
        fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
            fs::perms::others_read | fs::perms::others_exec);
    if (::geteuid() == 0) ::chown(data.c_str(), 0, 0);

    // A reward is taken in memory: the money goes up from what was saved.
    const Finished run = player.run(rewards, folder);
    EXPECT_EQ(run.ending.exitCode, 0) << inColumns(run.err);
    const auto said = linesOf(run.err);
    ASSERT_EQ(said.size(), 1u) << inColumns(run.err);
    EXPECT_NE(said[0].find("cannot be written"), std::string::npos) << inColumns(said[0]);
    EXPECT_NE(said[0].find("progress will not be kept"), std::string::npos) << inColumns(said[0]);
    EXPECT_NE(run.out.find("not saved in " + data.string()), std::string::npos) << inColumns(run.out);
    const auto writes = writesIn(traceLines(readWholeFile(folder / "trace.jsonl")));
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.front(), (TracedWrite{"level", 8}));
    EXPECT_EQ(writes.back(), (TracedWrite{"money", 4321 + 200}));

    // What is saved can still be looked at.
    const Finished looked = player.run({"store", "--data", data.string()}, folder);
    EXPECT_EQ(looked.ending.exitCode, 0) << inColumns(looked.err);
    EXPECT_NE(looked.out.find("money: 4321\n"), std::string::npos) << inColumns(looked.out);

    // Nothing in the folder changed, and nothing was added to it.
    EXPECT_TRUE(filesIn(data) == before) << "the folder's files changed";
}

// A file of the save in the player's way (one he may not write, a journal that is a folder) is
// told apart from a full disk and from damage: one line a file, naming it and what to do, the
// save left as it is and played from, nothing said to be saved. Given back, it saves again.
TEST_F(DamagedSave, ASaveFileOrJournalThePlayerMayNotWriteIsSaidNamingItAndWhatToDo)
{
    const ThePlayer& player = ThePlayer::get();
    if (!player.unavailable().empty()) GTEST_SKIP() << player.unavailable();
    struct InTheWay {
        const char* what;
        std::vector<std::string> files;  // what the player may not write, in the data folder
        std::vector<std::string> said;  // what each line begins with, after the folder's path
    };
    const std::vector<InTheWay> cases = {
        {"the save file", {"save.db"}, {"the save file "}},
        {"the save's log", {"save.db-wal"}, {"the save file "}},
        {"the save's index of its log", {"save.db-shm"}, {"the save file "}},
        {"the save and the outbox", {"save.db", "analytics.db"}, {"the save file ", "the analytics outbox "}},
    };
    fs::permissions(root, fs::perms::all, fs::perm_options::add);
    for (const InTheWay& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = fresh(c.what);
        const fs::path data = folder / "data";
        writeSomeProgress(saveFilePath(data));
        {
            OpenedOutbox outbox = openOutbox(data);
        }
        for (const std::string& file : c.files) std::ofstream(data / file, std::ios::app).close();
        const std::vector<std::string> rewards = threeRewards(folder, data);
        player.owns(folder);
        for (const std::string& file : c.files) player.mayNotWrite(data / file);
        // The save's files; the outbox, where the player may write it, takes the session's events.
        const auto filesOfTheFilesInTheWay = [&] {
            auto files = filesIn(data, "save.db");
            if (c.files.size() > 1) files.merge(filesIn(data, "analytics.db"));
            return files;
        };
        const std::map<fs::path, std::string> before = filesOfTheFilesInTheWay();

        const Finished run = player.run(rewards, folder);
        EXPECT_EQ(run.ending.exitCode, 0) << inColumns(run.err);
        const auto said = linesOf(run.err);
        ASSERT_EQ(said.size(), c.said.size()) << inColumns(run.err);
        for (std::size_t i = 0; i < said.size(); ++i) {
            const std::string file = (data / c.files[c.files.size() == said.size() ? i : 0]).string();
            EXPECT_EQ(said[i].rfind("escort: " + c.said[i], 0), 0u) << inColumns(said[i]);
            EXPECT_NE(said[i].find(" cannot be written: "), std::string::npos) << inColumns(said[i]);
            EXPECT_NE(said[i].find(fs::path(file).filename().string()), std::string::npos) << inColumns(said[i]);
            EXPECT_NE(
                said[i].find(::geteuid() == 0 ? " until it is given to " : " until it may be written (chmod u+w "),
                std::string::npos)
                << inColumns(said[i]);
        }
        EXPECT_NE(run.out.find("not saved in " + data.string()), std::string::npos) << inColumns(run.out);
        const auto writes = writesIn(traceLines(readWholeFile(folder / "trace.jsonl")));
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes.back(), (TracedWrite{"money", 4321 + 200}));
        EXPECT_TRUE(filesOfTheFilesInTheWay() == before) << "the files in the player's way changed";

        // Given back, the next game saves what it plays.
        for (const std::string& file : c.files) player.mayNotWrite(data / file, true);
        const Finished again = player.run(rewards, folder);
        EXPECT_EQ(again.ending.exitCode, 0) << inColumns(again.err);
        EXPECT_EQ(again.err, "") << inColumns(again.err);
        EXPECT_EQ(readSavedValues(saveFilePath(data)).at("money"), 4321 + 200);
    }
}

// A lock file that is not a plain file would stop every game from saving for good: it is moved
// aside, as a damaged save is, with one line, and a new lock made; the game saves, and the next
// launch has nothing to say. One the player may not even open is said, naming it.
TEST_F(DamagedSave, ALockFileThatIsNotAPlainFileIsMovedAsideAndTheGameSaves)
{
    struct Lock {
        const char* what;
        std::function<void(const fs::path& lock)> make;
        const char* kind;
    };
    const std::vector<Lock> locks = {
        {"a folder", [](const fs::path& lock) { fs::create_directories(lock / "inside"); }, "a folder"},
        {"a link to nowhere", [](const fs::path& lock) { fs::create_symlink("/nowhere/at/all", lock); },
            "a symbolic link"},
        {"a link to a file elsewhere",
            [](const fs::path& lock) {
                std::ofstream(lock.parent_path().parent_path() / "elsewhere") << "not the game's";
                fs::create_symlink(lock.parent_path().parent_path() / "elsewhere", lock);
            },
            "a symbolic link"},
        {"a pipe", [](const fs::path& lock) { ::mkfifo(lock.c_str(), 0600); }, "a pipe"},
    };
    for (const Lock& l : locks) {
        SCOPED_TRACE(l.what);
        const fs::path folder = fresh(l.what);
        const fs::path data = folder / "data", lock = data / "save.lock";
        writeSomeProgress(saveFilePath(data));
        l.make(lock);

        const Finished run = aSecondOfTheRunner(folder);
        EXPECT_EQ(run.ending.exitCode, 0) << inColumns(run.err);
        const auto said = linesOf(run.err);
        ASSERT_EQ(said.size(), 1u) << inColumns(run.err);
        EXPECT_TRUE(said[0] ==
            "escort: the lock file " + lock.string() + " was " + l.kind + ", not a file; it was moved aside as " +
                lock.string() + ".damaged-1 and a new one made")
            << inColumns(said[0]);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lock)));
        const fs::file_status aside = fs::symlink_status(fs::path(lock) += ".damaged-1");
        EXPECT_TRUE(fs::exists(aside) && !fs::is_regular_file(aside)) << "what was found is not what was kept";
        if (fs::exists(folder / "elsewhere")) {
            EXPECT_EQ(readWholeFile(folder / "elsewhere"), "not the game's");
        }
        const PlayedLevel played = playALevel("runner", data, folder);
        EXPECT_TRUE(played.ended) << played.problem;
        SavedValues expected = savedIn(data).values;
        EXPECT_GT(expected.at("levelScore"), 12) << "the level won was not saved";
    }

    const ThePlayer& player = ThePlayer::get();
    if (!player.unavailable().empty()) return;
    SCOPED_TRACE("a lock file the player may not open");
    fs::permissions(root, fs::perms::all, fs::perm_options::add);
    const fs::path folder = fresh("lock not opened");
    const fs::path data = folder / "data", lock = data / "save.lock";
    writeSomeProgress(saveFilePath(data));
    std::ofstream(lock).close();
    player.owns(folder);
    player.mayNotOpen(lock);
    const std::vector<std::string> rewards = threeRewards(folder, data);
    const Finished run = player.run(rewards, folder);
    EXPECT_EQ(run.ending.exitCode, 0) << inColumns(run.err);
    const auto said = linesOf(run.err);
    ASSERT_EQ(said.size(), 1u) << inColumns(run.err);
    EXPECT_NE(said[0].find("the lock file " + lock.string() + " cannot be made or opened"), std::string::npos)
        << inColumns(said[0]);
    EXPECT_NE(said[0].find("progress will not be kept"), std::string::npos) << inColumns(said[0]);
    EXPECT_EQ(readSavedValues(saveFilePath(data)).at("money"), 4321);
}

TEST_F(DamagedSave, ASaveOrOutboxThatIsASymbolicLinkIsNeverWrittenThrough)
{
    for (const char* file : {"save.db", "analytics.db"}) {
        SCOPED_TRACE(file);
        const fs::path folder = fresh(file);
        const fs::path elsewhere = folder / "elsewhere.db";
        writeSomeProgress(elsewhere);
        const std::string before = readWholeFile(elsewhere);
        fs::create_symlink(elsewhere, folder / "data" / file);

        const Finished run = aSecondOfTheRunner(folder);
        EXPECT_EQ(run.ending.exitCode, 0) << inColumns(run.err);
        const auto said = linesOf(run.err);
        ASSERT_EQ(said.size(), 1u) << inColumns(run.err);
        EXPECT_NE(said[0].find("symbolic link"), std::string::npos) << inColumns(said[0]);
        EXPECT_EQ(readWholeFile(elsewhere), before);
        EXPECT_FALSE(fs::exists(fs::path(elsewhere) += "-wal"));
        EXPECT_TRUE(fs::is_symlink(folder / "data" / file));
    }
}

TEST_F(DamagedSave, AGoodSaveBesideAJournalThatIsNotAFileIsLeftAloneAndPlayedFrom)
{
    const fs::path folder = fresh("wal-folder");
    const fs::path save = saveFilePath(folder / "data");
    writeSomeProgress(save);
    const std::string before = readWholeFile(save);
    fs::create_directories(fs::path(save) += "-wal");

    const Finished run = aSecondOfTheRunner(folder);
    EXPECT_EQ(run.ending.exitCode, 0) << inColumns(run.err);
    const auto said = linesOf(run.err);
    ASSERT_EQ(said.size(), 1u) << inColumns(run.err);
    EXPECT_NE(
        said[0].find("the save file " + save.string() + " cannot be written: its journal save.db-wal is a folder"),
        std::string::npos)
        << inColumns(said[0]);
    EXPECT_NE(said[0].find("until it is moved out of the way"), std::string::npos) << inColumns(said[0]);
    EXPECT_TRUE(readWholeFile(save) == before) << "the save was changed";
    EXPECT_FALSE(fs::exists(fs::path(save) += ".damaged-1"));
    // It played level 12 from the save: the start report says so.
    EXPECT_EQ(
        eventsIn(traceLines(readWholeFile(folder / "trace.jsonl"))), (std::vector<TracedEvent>{{"start", "Level 12"}}));
}

// A game killed in the middle of a reward on the save in `data`: its last writes are only in
// the save's log.
void killInAReward(const fs::path& folder, const fs::path& data)
{
    std::vector<std::string> args = {"sim", "--scene", "results", "--seconds", "6", "--complete", "0.5,1,100,2",
        "--input", (testsFolder() / "reliability" / "data" / "three_rewards.jsonl").string(), "--data", data.string(),
        "--trace", (folder / "killed.jsonl").string()};
    Child game(args, folder / "out.txt", folder / "err.txt");
    while (game.running() && writesIn(traceLines(readWholeFile(folder / "killed.jsonl"))).size() < 10) ::usleep(100);
    game.kill();
    ASSERT_TRUE(game.wait().killedByUs());
    ASSERT_TRUE(fs::exists(fs::path(saveFilePath(data)) += "-wal"));
}

// A save put back beside a killed game's log that is not its own (another save's, or its own
// from later on) would have that log replayed onto it: the log is set aside, said in one line,
// and the save played as it was put back.
TEST_F(DamagedSave, ALogThatIsNotTheSavesOwnIsSetAsideAndTheSavePlayedAsItIs)
{
    for (const char* from : {"another save", "an older copy of the same save"}) {
        SCOPED_TRACE(from);
        const fs::path folder = fresh(from);
        const fs::path data = folder / "data", save = saveFilePath(data), put = folder / "put-back.db";
        writeSomeProgress(save);
        if (std::string(from) == "another save")
            writeSomeProgress(put);
        else
            fs::copy_file(save, put);
        for (int level = 0; level < 2; ++level) {
            const PlayedLevel played = playALevel("results", data, folder);
            ASSERT_TRUE(played.ended) << played.problem;
        }
        killInAReward(folder, data);
        const fs::path log = fs::path(save) += "-wal";
        const std::string found = readWholeFile(log);
        fs::copy_file(put, save, fs::copy_options::overwrite_existing);

        const Finished run = aSecondOfTheRunner(folder);
        EXPECT_EQ(run.ending.exitCode, 0) << inColumns(run.err);
        const auto said = linesOf(run.err);
        ASSERT_EQ(said.size(), 1u) << inColumns(run.err);
        EXPECT_TRUE(said[0] ==
            "escort: the log beside the save file " + save.string() +
                " (save.db-wal) is not the save's own: another save's, left there when this one was put back; it "
                "was kept as " +
                save.string() + ".stale-1-wal and the save is played as it is")
            << inColumns(said[0]);
        EXPECT_TRUE(readWholeFile(fs::path(save) += ".stale-1-wal") == found) << "the log kept is not the log found";
        // Level 12 is played from the save as it was put back, 4321 coins and all.
        EXPECT_EQ(eventsIn(traceLines(readWholeFile(folder / "trace.jsonl"))),
            (std::vector<TracedEvent>{{"start", "Level 12"}}));
        EXPECT_EQ(readSavedValues(save).at("money"), 4321);
        const PlayedLevel played = playALevel("runner", data, folder);
        EXPECT_TRUE(played.ended) << played.problem;
    }
}

// The page numbers a write-ahead log holds frames of.
std::set<std::size_t> pagesInLog(const std::string& log, std::size_t pageSize)
{
    std::set<std::size_t> pages;
    for (std::size_t at = 32; at + 24 + pageSize <= log.size(); at += 24 + pageSize) {
        std::size_t page = 0;
        for (int i = 0; i < 4; ++i) page = page << 8 | static_cast<unsigned char>(log[at + i]);
        pages.insert(page);
    }
    return pages;
}

TEST_F(DamagedSave, ADamagedSaveWithAKilledGamesLogIsKeptAsideExactlyAsFound)
{
    const fs::path folder = fresh("killed");
    const fs::path data = folder / "data", save = saveFilePath(data);
    writeSomeProgress(save);
    killInAReward(folder, data);
    const fs::path log = fs::path(save) += "-wal", index = fs::path(save) += "-shm";
    ASSERT_TRUE(fs::exists(log) && fs::exists(index));
    // A page the log does not hold is damaged in the main file.
    std::string main = readWholeFile(save);
    const std::size_t pageSize = 4096;
    const auto logged = pagesInLog(readWholeFile(log), pageSize);
    std::size_t damaged = 0;
    for (std::size_t page = main.size() / pageSize; page >= 2 && damaged == 0; --page)
        if (!logged.count(page)) damaged = page;
    ASSERT_NE(damaged, 0u) << "every page is in the log";
    for (std::size_t i = 0; i < 200; ++i) main[(damaged - 1) * pageSize + 8 + i] = char(0xa5 ^ i);
    std::ofstream(save, std::ios::binary | std::ios::trunc) << main;
    const std::map<std::string, std::string> found = {
        {"", readWholeFile(save)}, {"-wal", readWholeFile(log)}, {"-shm", readWholeFile(index)}};

    const Finished run = aSecondOfTheRunner(folder);
    EXPECT_EQ(run.ending.exitCode, 0) << inColumns(run.err);
    ASSERT_EQ(linesOf(run.err).size(), 1u) << inColumns(run.err);
    EXPECT_NE(run.err.find("kept as"), std::string::npos) << inColumns(run.err);
    for (const auto& [suffix, bytes] : found) {
        const fs::path aside = fs::path(save) += ".damaged-1" + suffix;
        ASSERT_TRUE(fs::exists(aside)) << aside;
        EXPECT_TRUE(readWholeFile(aside) == bytes) << aside << " is not the file as it was found";
    }
}

}  // namespace
}  // namespace escort::test
