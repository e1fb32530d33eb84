// One game per save: the data folder is locked while a game plays on it. A second copy reads
// what is saved, plays without writing anything there and says so once; a command that must
// save does not run beside it. The lock goes with the game that held it.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "engine/app/DataFolder.h"
#include "engine/store/SaveFile.h"
#include "support/TestFolder.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;

class DataFolderLock : public ::testing::Test {
protected:
    void SetUp() override { folder = folderOfThisTest("lock"); }
    void TearDown() override { fs::remove_all(folder); }
    std::int32_t moneyOnDisk() const
    {
        return SqliteStore(saveFilePath(folder), SqliteDatabase::Opening::ReadOnly).read("money");
    }
    fs::path folder;
};

TEST_F(DataFolderLock, ASecondCopyPlaysFromWhatIsSavedWithoutWritingAndSaysSo)
{
    auto first = std::make_unique<OpenedDataFolder>(openDataFolder(folder));
    ASSERT_TRUE(first->notices.empty());
    first->store->write("money", 756);
    first->outbox->append(ProgressionStatus::Start, "Level 1", 1);

    OpenedDataFolder second = openDataFolder(folder);
    ASSERT_EQ(second.notices.size(), 1u);
    EXPECT_NE(second.notices[0].find("another copy of the game is playing on the save in " + folder.string()),
        std::string::npos)
        << second.notices[0];
    EXPECT_NE(second.notices[0].find("without saving"), std::string::npos) << second.notices[0];
    EXPECT_EQ(second.store->read("money"), 756);
    second.store->write("money", 869);
    second.outbox->append(ProgressionStatus::Start, "Level 1", 2);
    EXPECT_EQ(moneyOnDisk(), 756);
    EXPECT_EQ(first->outbox->events().size(), 1u);

    EXPECT_THROW(openDataFolder(folder, Saving::Required), AnotherGamePlays);

    first.reset();
    OpenedDataFolder next = openDataFolder(folder, Saving::Required);
    EXPECT_TRUE(next.notices.empty());
    next.store->write("money", 757);
    EXPECT_EQ(moneyOnDisk(), 757);
}

}  // namespace
}  // namespace escort::test
