#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/SqliteDatabase.h"

namespace escort {

// What reading a save found damaged among its values, for the player's line.
struct DamagedValues {
    std::vector<std::string> fromCopy;  // keys taken from the copy kept when the last level ended
    std::vector<std::string> lost;  // damaged values nothing could recover: their keys as found
    bool any() const noexcept { return !fromCopy.empty() || !lost.empty(); }
};

// The save file's tables: one row a key with a check of key and value beside it, and a copy of
// the values as they were when the last level ended. A row whose check fails is damaged: its
// key comes from the copy, or, when the copy cannot give it, starts afresh. A save of the
// layout before checks (no check column, no copy) is read as it is and given both by settle().
class SqliteStore {
public:
    using Values = std::map<std::string, std::int32_t, std::less<>>;

    // Opens the file and reads it. Throws FileDamage when SQLite finds it damaged or it is not
    // a save of this game; SqliteError when it cannot be read now. Opened other than
    // ReadWrite it only reads.
    explicit SqliteStore(
        const std::filesystem::path& file, SqliteDatabase::Opening how = SqliteDatabase::Opening::ReadWrite);
    ~SqliteStore();

    // What can still be believed in a file SQLite found damaged: every row of either table that
    // can be read and whose check holds, the table's own before the copy's. Reads only.
    static Values recoverFrom(const std::filesystem::path& file);

    bool has(std::string_view key) const { return values_.find(key) != values_.end(); }
    std::int32_t read(std::string_view key) const;
    const Values& values() const noexcept { return values_; }
    const Values& copy() const noexcept { return copy_; }
    const DamagedValues& damage() const noexcept { return damage_; }
    // The file held no tables when it was opened: a new save, or one emptied.
    bool foundEmpty() const noexcept { return foundEmpty_; }
    bool readOnly() const;

    // Makes the file ready for writing: the write-ahead log, and the tables as this game lays
    // them out (made for a new file, rewritten whole for an older layout or damaged rows).
    // Throws FileDamage or SqliteError, having changed nothing.
    void settle();
    // Writes `rows` and, when given, makes the copy `copy` (writing only its rows that differ):
    // one transaction, on disk when it returns. Throws SqliteError, having changed nothing.
    void save(const Values& rows, const Values* copy);

private:
    enum class Layout { New, BeforeChecks, Current };
    void check();
    void load();
    void rewrite();
    void prepare();
    void numberTheHeader();
    std::int64_t pageCount();

    std::filesystem::path file_;
    std::unique_ptr<SqliteDatabase> db_;
    std::unique_ptr<Statement> begin_, commit_, upsert_, upsertCopy_, removeCopy_;
    Values values_, copy_;
    DamagedValues damage_;
    Layout layout_ = Layout::New;
    bool rewriteWanted_ = false;
    bool foundEmpty_ = false;
    std::uint32_t headerNumber_ = 0;  // the commits' count in the file's header, from anywhere
};

}  // namespace escort
