// The saved state over SQLite: kept across reopening, written a batch at a time, and a damaged
// file never stops the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/analytics/Analytics.h"
#include "engine/core/Fault.h"
#include "engine/store/SaveFile.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqliteStore.h"
#include "support/TestFolder.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder to open saves in, and removes it afterwards.
class SaveFolder : public ::testing::Test {
protected:
    void SetUp() override { folder = folderOfThisTest("save"); }
    void TearDown() override
    {
        // Write permission comes back first, because a test may have taken it away and the entries
        // of a read-only folder cannot be deleted.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(SaveFolder, WritesAreThereAfterReopening)
{
    {
        // The inner block closes this save before the next one opens, so the values below come
        // from the file and not from a store still alive.
        OpenedSave save = openSave(folder);
        EXPECT_TRUE(save.notice.empty());
        save.store->write("money", 111);
        save.store->write("level", -3);
        // Replaces 111 with the largest signed 32-bit number: the last write must win, and the
        // value must come back without being narrowed.
        save.store->write("money", 2147483647);
    }
    OpenedSave again = openSave(folder);
    EXPECT_TRUE(again.keepsProgress);
    EXPECT_EQ(again.store->read("money"), 2147483647);
    EXPECT_EQ(again.store->read("level"), -3);
    EXPECT_FALSE(again.store->has("sound"));
    // A missing key reads as 0, so only has() tells it from a stored zero.
    EXPECT_EQ(again.store->read("sound"), 0);
}

// What the file holds now, seen from a second connection as the next launch would see it.
SqliteStore::Values onDisk(const fs::path& folder)
{
    // Opening read-only keeps this look from changing the file. The values are returned as a map
    // of their own, so they outlive the temporary store.
    return SqliteStore(saveFilePath(folder), SqliteDatabase::Opening::ReadOnly).values();
}

// The value 5 is written outside any batch and is on disk at once. Both level values wait until
// outer ends, although inner, which wrote one of them, ended earlier.
TEST_F(SaveFolder, TheWritesOfABatchReadBackAtOnceAndReachTheFileTogetherWhenItEnds)
{
    OpenedSave save = openSave(folder);
    KeyValueStore& store = *save.store;
    store.write("money", 5);
    {
        const StoreBatch outer(store);
        store.write("levelScore", 11);
        EXPECT_EQ(store.read("levelScore"), 11);
        {
            const StoreBatch inner(store);
            store.write("levelNumScore", 11);
            // Writes the same key twice in one batch: 1 replaces 11, both in the read below and in
            // the file.
            store.write("levelNumScore", 1);
        }
        EXPECT_EQ(store.read("levelNumScore"), 1);
        EXPECT_EQ(onDisk(folder), (SqliteStore::Values{{"money", 5}})) << "only the outermost end saves";
    }
    EXPECT_EQ(onDisk(folder), (SqliteStore::Values{{"money", 5}, {"levelScore", 11}, {"levelNumScore", 1}}));
}

TEST_F(SaveFolder, ABatchLeftByAFaultKeepsWhatWasWrittenBeforeIt)
{
    OpenedSave save = openSave(folder);
    KeyValueStore& store = *save.store;
    // The throw unwinds the block, so the destructor of the batch runs and saves the 8 before the
    // fault reaches EXPECT_THROW.
    EXPECT_THROW(
        {
            const StoreBatch together(store);
            store.write("levelScore", 8);
            throw Fault("missing reference", "no reporter");
        },
        Fault);
    EXPECT_EQ(onDisk(folder), (SqliteStore::Values{{"levelScore", 8}}));
}

TEST_F(SaveFolder, ADamagedFileIsKeptAsideAndTheGameStartsFresh)
{
    // Each entry receives the save path inside an empty folder and must leave an unusable file
    // there. The loop below then expects the same recovery from them all.
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> damages = {
        {"random bytes",
            [](const fs::path& f) {
                // The fixed seed gives the same bytes on every run, so a failure can be repeated.
                std::mt19937 bytes(7);
                std::ofstream out(f, std::ios::binary);
                for (int i = 0; i < 8192; ++i) out.put(char(bytes()));
            }},
        {"truncated",
            [&](const fs::path& f) {
                {
                    // The block closes the store before its file is cut short below.
                    OpenedSave s = openSave(f.parent_path());
                    s.store->write("money", 5);
                }
                // A write-ahead log left beside the file could let SQLite restore the pages about
                // to be cut off. The suffix is added to the whole file name, and removing a log
                // that is not there is no error.
                fs::remove(fs::path(f) += "-wal");
                fs::resize_file(f, 1000);
            }},
        {"foreign tables",
            [](const fs::path& f) {
                // A sound database, but without the saved_state table.
                SqliteDatabase db(f);
                db.execute("CREATE TABLE players (name TEXT)");
            }},
        {"a save whose table is not ours",
            [](const fs::path& f) {
                SqliteDatabase db(f);
                // The table has the right name but holds amount where value is expected, so the
                // name alone must not be enough to accept it.
                db.execute("CREATE TABLE saved_state (key TEXT PRIMARY KEY NOT NULL, amount REAL NOT NULL);"
                           "INSERT INTO saved_state VALUES ('money', 5.5)");
            }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        // Starting from an empty folder keeps the number in the kept-aside name at 1 for each
        // case.
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path file = saveFilePath(folder);
        damage(file);
        OpenedSave save = openSave(folder);
        ASSERT_TRUE(save.store);
        EXPECT_TRUE(save.keepsProgress);
        EXPECT_NE(save.notice.find("could not be read"), std::string::npos) << save.notice;
        EXPECT_EQ(save.notice.find('\n'), std::string::npos);  // one line
        EXPECT_TRUE(fs::exists(fs::path(file) += ".damaged-1"));
        EXPECT_FALSE(save.store->has("money"));
        save.store->write("money", 9);
        // Opens the save a second time while the first is still open, to show that the fresh file
        // really keeps the 9.
        EXPECT_EQ(openSave(folder).store->read("money"), 9);
    }
}

TEST_F(SaveFolder, AFolderThatCannotBeWrittenGivesAStoreInMemoryAndSaysSo)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root writes to read-only folders";
    {
        OpenedSave s = openSave(folder);
        s.store->write("money", 40);
    }
    // Replaces all permissions: the folder can still be listed and its files read, but nothing can
    // be created in it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    OpenedSave save = openSave(folder);
    EXPECT_FALSE(save.keepsProgress);
    EXPECT_NE(save.notice.find("progress will not be kept"), std::string::npos);
    EXPECT_EQ(save.store->read("money"), 40);  // what was saved is still shown
    // The write must be accepted without throwing, even though it will not be kept.
    save.store->write("money", 41);
}

TEST_F(SaveFolder, ASaveFolderThatCannotBeMadeGivesAStoreInMemory)
{
    // The temporary stream closes at the end of this statement. A folder cannot be made beneath a
    // plain file, even by root, so this case needs no skip.
    std::ofstream(folder / "not-a-folder") << "x";
    OpenedSave save = openSave(folder / "not-a-folder" / "escort");
    ASSERT_TRUE(save.store);
    EXPECT_FALSE(save.keepsProgress);
    EXPECT_NE(save.notice.find("progress will not be kept"), std::string::npos) << save.notice;
    save.store->write("level", 2);
    EXPECT_EQ(save.store->read("level"), 2);
}

TEST_F(SaveFolder, TheOutboxKeepsEveryEventInOrderAcrossReopening)
{
    {
        OpenedOutbox opened = openOutbox(folder);
        // The fixed clock makes the stored time predictable. Analytics takes over the outbox, so
        // both are gone by the end of the block, before the outbox is reopened.
        Analytics analytics(std::move(opened.outbox), [] { return std::int64_t(1000); });
        analytics.initialise();
        // A second initialise must add nothing: the outbox is expected to hold just the two
        // progression events, numbered from 1.
        analytics.initialise();
        analytics.progression(ProgressionStatus::Start, "Level 7");
        analytics.progression(ProgressionStatus::Fail, "Level 7");
    }
    OpenedOutbox reopened = openOutbox(folder);
    const auto events = reopened.outbox->events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].sequence, 1);
    EXPECT_EQ(events[0].status, ProgressionStatus::Start);
    EXPECT_EQ(events[1].status, ProgressionStatus::Fail);
    EXPECT_EQ(events[1].text, "Level 7");
    EXPECT_EQ(events[1].timeMs, 1000);
}

}  // namespace
}  // namespace escort::test
