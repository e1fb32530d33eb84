// Every saved value carries a check of its key and value. A value whose check fails comes from
// the copy kept when the last level ended; without one it starts afresh; either way the player
// is told, and the rest of the save is kept. A save of the layout before checks is read as it
// is and given its checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <unistd.h>

#include "engine/store/SaveFile.h"
#include "engine/store/SqliteDatabase.h"
#include "support/TestFolder.h"

namespace escort::test {
namespace {

namespace fs = std::filesystem;
using Values = SqliteStore::Values;

class SavedValueCheck : public ::testing::Test {
protected:
    void SetUp() override { folder = folderOfThisTest("checks"); }
    void TearDown() override { fs::remove_all(folder); }

    // Money 10 and level 3 when the last level ended; money 25 since.
    void playSomeLevels()
    {
        fs::remove_all(folder);
        OpenedSave save = openSave(folder);
        save.store->write("money", 10);
        save.store->write("level", 3);
        save.store->keepCopy();
        save.store->write("money", 25);
    }
    void change(const std::string& sql) { SqliteDatabase(saveFilePath(folder)).execute(sql.c_str()); }

    struct Reopened {
        Values values;
        std::string notice;
    };
    Reopened reopen()
    {
        OpenedSave save = openSave(folder);
        Reopened r{{}, save.notice};
        for (const char* key : {"money", "level", "sound"})
            if (save.store->has(key)) r.values[key] = save.store->read(key);
        return r;
    }

    fs::path folder;
};

TEST_F(SavedValueCheck, ADamagedValueComesFromTheCopyOrStartsAfreshAndIsSaid)
{
    struct Damage {
        const char* what;
        std::string sql;
        Values expected;
        const char* said;
    };
    const char* const main = "UPDATE saved_state SET ";
    const std::vector<Damage> damages = {
        {"a changed value", std::string(main) + "value = 26 WHERE key = 'money'", {{"money", 10}, {"level", 3}},
            "money was taken from the copy kept when the last level ended"},
        {"a changed key name", std::string(main) + "key = 'mon?y' WHERE key = 'money'", {{"money", 10}, {"level", 3}},
            "money was taken from the copy"},
        {"a changed check", std::string(main) + "checksum = checksum + 1 WHERE key = 'level'",
            {{"money", 25}, {"level", 3}}, "level was taken from the copy"},
        {"a value that is not a number", std::string(main) + "value = 'lots' WHERE key = 'money'",
            {{"money", 10}, {"level", 3}}, "money was taken"},
        {"a value beyond 32 bits", std::string(main) + "value = 1099511627776 WHERE key = 'money'",
            {{"money", 10}, {"level", 3}}, "money was taken"},
        {"both copies of a value",
            std::string(main) +
                "value = 7 WHERE key = 'money'; UPDATE saved_state_copy SET value = 7 WHERE key = 'money'",
            {{"level", 3}}, "the value saved as \"money\" could not be recovered and starts afresh"},
        {"a value written since the copy", "INSERT INTO saved_state VALUES ('sound', 1, 0)",
            {{"money", 25}, {"level", 3}}, "\"sound\" could not be recovered and starts afresh"},
        {"two values at once",
            std::string(main) + "value = 0 WHERE key = 'money'; UPDATE saved_state SET value = 0 WHERE key = 'level'",
            {{"money", 10}, {"level", 3}}, "level and money were taken from the copy"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        playSomeLevels();
        change(d.sql);
        const Reopened first = reopen();
        EXPECT_EQ(first.values, d.expected);
        EXPECT_NE(first.notice.find(d.said), std::string::npos) << first.notice;
        EXPECT_EQ(first.notice.find('\n'), std::string::npos) << "one line";
        // Mended as it was read: the next launch finds the save whole.
        const Reopened second = reopen();
        EXPECT_EQ(second.notice, "");
        EXPECT_EQ(second.values, d.expected);
    }
}

TEST_F(SavedValueCheck, ADamagedRowOfTheCopyAloneChangesNothingTheGameHolds)
{
    playSomeLevels();
    change("UPDATE saved_state_copy SET value = 99 WHERE key = 'level'");
    const Reopened r = reopen();
    EXPECT_EQ(r.notice, "");
    EXPECT_EQ(r.values, (Values{{"money", 25}, {"level", 3}}));
}

// The layout before checks, as the game wrote it until now.
void writeBeforeChecks(const fs::path& folder, const std::string& rows)
{
    fs::create_directories(folder);
    SqliteDatabase db(saveFilePath(folder));
    db.execute("CREATE TABLE saved_state (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
    db.execute(("INSERT INTO saved_state VALUES " + rows).c_str());
}

TEST_F(SavedValueCheck, ASaveFromBeforeChecksIsReadAsItIsAndGivenChecksAndACopy)
{
    writeBeforeChecks(folder, "('money', 169), ('level', 2), ('sound', 0)");
    const Reopened first = reopen();
    EXPECT_EQ(first.notice, "");
    EXPECT_EQ(first.values, (Values{{"money", 169}, {"level", 2}, {"sound", 0}}));
    // Its values were read whole, so they are the first copy: a damaged one comes back.
    change("UPDATE saved_state SET value = 0 WHERE key = 'money'");
    const Reopened second = reopen();
    EXPECT_EQ(second.values.at("money"), 169);
    EXPECT_NE(second.notice.find("money was taken from the copy"), std::string::npos) << second.notice;
}

TEST_F(SavedValueCheck, ASaveFromBeforeChecksLosesOnlyTheValueThatCannotBeAWholeNumber)
{
    writeBeforeChecks(folder, "('money', 'lots'), ('level', 2)");
    const Reopened r = reopen();
    EXPECT_EQ(r.values, (Values{{"level", 2}}));
    EXPECT_NE(r.notice.find("\"money\" could not be recovered and starts afresh"), std::string::npos) << r.notice;
}

}  // namespace
}  // namespace escort::test
