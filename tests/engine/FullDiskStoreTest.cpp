// The save and the analytics outbox on a disk that fills up (a file system layer that refuses
// writes on demand), at launch and in the middle of play: a full disk is not damage. The game
// plays on from what it read, says one line once for both files, leaves the files as they were,
// and saves everything with the first write after there is room again, or at its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "FullDiskVfs.h"
#include "engine/analytics/Analytics.h"
#include "engine/store/SaveFile.h"
#include "engine/store/SaveFolder.h"
#include "support/TestFolder.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;
using Values = SqliteStore::Values;

// Reads the file in binary mode, so two results can be compared byte for byte. A file that cannot
// be opened gives an empty string, not an error.
std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
std::size_t linesIn(const std::string& text)
{
    return std::size_t(std::count(text.begin(), text.end(), '\n'));
}

// The members outlive the test body, so the stores a test opens as locals are closed before the
// disk layer is unregistered. Each test moves the disk between full and not full itself; it starts
// with room.
class FullDiskStore : public ::testing::Test {
protected:
    void SetUp() override { folder = folderOfThisTest("fulldisk"); }
    void TearDown() override { fs::remove_all(folder); }

    // A game's folder: the save and the outbox sharing its lock and its one line.
    std::shared_ptr<SaveFolder> game() const { return std::make_shared<SaveFolder>(folder, SaveFolder::Locking::Take); }
    // The store is a local and is gone on return, so the test that follows opens the folder afresh
    // and finds money 169 and level 2 in the file.
    void saveSomeProgress()
    {
        OpenedSave save = openSave(folder);
        save.store->write("money", 169);
        save.store->write("level", 2);
    }
    // Opens its own read-only store, so it shows what reached the file and not what a running game
    // still holds in memory. The tests call it only after the disk has room again.
    Values onDisk() const { return SqliteStore(saveFilePath(folder), SqliteDatabase::Opening::ReadOnly).values(); }

    // SQLite chooses its default layer when a database is opened, so this must exist before the
    // first store does. As a fixture member it is built even before SetUp.
    FullDiskVfs disk;
    fs::path folder;
};

TEST_F(FullDiskStore, AtLaunchTheGamePlaysOnFromWhatWasSavedAndSavesAllOfItOnceThereIsRoom)
{
    saveSomeProgress();
    // Taken once the seeding store is closed and before the disk fills, so a later difference can
    // only come from the game under test.
    const std::string before = bytesOf(saveFilePath(folder));
    // Set before the folder is opened, so the writes of the launch itself are refused as well.
    disk.full = true;
    auto shared = game();
    OpenedSave save = openSave(folder, shared);
    EXPECT_FALSE(save.keepsProgress);
    EXPECT_NE(save.notice.find("cannot be written"), std::string::npos) << save.notice;
    EXPECT_EQ(save.notice.find("could not be read"), std::string::npos) << "a full disk is not damage";
    EXPECT_EQ(save.store->read("money"), 169);

    ::testing::internal::CaptureStderr();
    // The refused value must still be readable from the store: money reads 170 below while the
    // file keeps 169.
    save.store->write("money", 170);
    {
        // The batch lasts until the closing brace, so its end also falls on the full disk. It must
        // neither print a second line nor lose the two values.
        const StoreBatch together(*save.store);
        save.store->write("levelScore", 2);
        save.store->write("levelNumScore", 2);
    }
    save.store->keepCopy();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "said once, at launch";
    EXPECT_EQ(save.store->read("money"), 170);
    // Compared inside EXPECT_TRUE, so that a failure prints the short message and not two whole
    // database files.
    EXPECT_TRUE(bytesOf(saveFilePath(folder)) == before) << "the save was changed";

    disk.full = false;
    // One ordinary write is enough to bring out everything that waited. Only level is written
    // here, yet money 170 and both values of the batch must arrive with it.
    save.store->write("level", 3);
    EXPECT_EQ(onDisk(), (Values{{"money", 170}, {"level", 3}, {"levelScore", 2}, {"levelNumScore", 2}}));
}

// The disk has room at launch and fills in play. Save and outbox hold the same SaveFolder, which
// is what lets two stores share a single line of complaint.
TEST_F(FullDiskStore, ADiskThatFillsInPlayIsSaidOnceForTheSaveAndTheOutboxAndLosesNothing)
{
    saveSomeProgress();
    auto shared = game();
    OpenedSave save = openSave(folder, shared);
    OpenedOutbox opened = openOutbox(folder, shared);
    ASSERT_EQ(save.notice + opened.notice, "");
    // The clock is fixed at 5, so the events differ only in their sequence, status and text.
    Analytics analytics(std::move(opened.outbox), [] { return std::int64_t(5); });
    analytics.progression(ProgressionStatus::Start, "Level 2");

    disk.full = true;
    ::testing::internal::CaptureStderr();
    analytics.progression(ProgressionStatus::Complete, "Level 2");
    // Five refused writes of money, 171 to 175, stand between two refused events. That is seven
    // failures in two files, and still one line is expected.
    for (int coin = 0; coin < 5; ++coin) save.store->write("money", 171 + coin);
    analytics.progression(ProgressionStatus::Start, "Level 3");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(linesIn(said), 1u) << said;
    EXPECT_NE(said.find("cannot be written"), std::string::npos) << said;
    EXPECT_EQ(analytics.outbox().events().size(), 3u) << "the waiting events are still the game's";

    disk.full = false;
    EXPECT_EQ(onDisk().at("money"), 169) << "nothing of the failed writes reached the file";
    // The save and the outbox each need a write of their own to catch up: this one also brings
    // money 175, and the event after it brings the two that waited.
    save.store->write("level", 3);
    analytics.progression(ProgressionStatus::Complete, "Level 3");
    EXPECT_EQ(onDisk(), (Values{{"money", 175}, {"level", 3}}));
    const auto events = openOutbox(folder).outbox->events();
    ASSERT_EQ(events.size(), 4u);
    // Sequences must run 1, 2, 3, 4. A gap would mean a lost event, and a repeat would mean that a
    // waiting event was numbered or saved twice.
    for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].sequence, std::int64_t(i) + 1);
    EXPECT_EQ(events[1].status, ProgressionStatus::Complete);
    EXPECT_EQ(events[2].text, "Level 3");
}

// No write follows once there is room, so only the end of the objects in the inner block can bring
// the values to disk.
TEST_F(FullDiskStore, WhatAFullDiskKeptInMemoryIsSavedAtTheEndOfTheGame)
{
    {
        auto shared = game();
        OpenedSave save = openSave(folder, shared);
        OpenedOutbox opened = openOutbox(folder, shared);
        disk.full = true;
        ::testing::internal::CaptureStderr();
        save.store->write("money", 40);
        opened.outbox->append(ProgressionStatus::Fail, "Level 1", 9);
        ::testing::internal::GetCapturedStderr();
        // Must come before the closing brace: the outbox and the save are destroyed there, and
        // their last attempt to write needs the room.
        disk.full = false;
    }
    EXPECT_EQ(onDisk(), (Values{{"money", 40}}));
    EXPECT_EQ(openOutbox(folder).outbox->events().size(), 1u);
}

// The folder has no outbox yet, so here it is the creation of the file that fails and not a write
// to an existing one.
TEST_F(FullDiskStore, AnOutboxThatCannotBeMadeOnAFullDiskWaitsAndIsNotCalledDamaged)
{
    disk.full = true;
    auto shared = game();
    OpenedOutbox opened = openOutbox(folder, shared);
    EXPECT_FALSE(opened.keepsEvents);
    EXPECT_NE(opened.notice.find("cannot be written"), std::string::npos) << opened.notice;
    opened.outbox->append(ProgressionStatus::Start, "Level 1", 1);
    // The search covers the whole path, so the folder's own name must not contain the word either.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().string().find("damaged"), std::string::npos) << entry.path();
    disk.full = false;
    // The first event was refused and waits in memory. This append must save both, which is why a
    // fresh outbox reads 2.
    opened.outbox->append(ProgressionStatus::Fail, "Level 1", 2);
    EXPECT_EQ(openOutbox(folder).outbox->events().size(), 2u);
}

}  // namespace
}  // namespace escort::test
