#pragma once

#include <filesystem>
#include <map>
#include <memory>

#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteDatabase.h"

namespace escort {

// Saved state in an SQLite file: one row a key, one transaction a write, write-ahead log with
// full sync, so a write is on disk when it returns. Values are also kept in memory for reads.
class SqliteStore final : public KeyValueStore {
public:
    // Opens or creates the file; throws std::runtime_error saying what is wrong with it when it
    // is not a save file of ours (unreadable, damaged, foreign tables, values out of range).
    // Opened other than ReadWrite, it only reads: writes stay in memory.
    explicit SqliteStore(
        const std::filesystem::path& file, SqliteDatabase::Opening how = SqliteDatabase::Opening::ReadWrite);
    ~SqliteStore() override;

    bool has(std::string_view key) const override;
    std::int32_t read(std::string_view key) const override;
    void write(std::string_view key, std::int32_t value) override;

    bool readOnly() const;
    const std::map<std::string, std::int32_t, std::less<>>& values() const noexcept { return values_; }

private:
    void checkAndLoad();

    std::filesystem::path file_;
    std::unique_ptr<SqliteDatabase> db_;
    std::unique_ptr<Statement> upsert_;
    std::map<std::string, std::int32_t, std::less<>> values_;
    bool warnedAboutWrites_ = false;
};

}  // namespace escort
