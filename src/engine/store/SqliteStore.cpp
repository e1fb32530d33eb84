#include "engine/store/SqliteStore.h"

#include <iostream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include <sqlite3.h>

namespace escort {

namespace {

// SQLite's check lists every damaged cell on a line of its own under a header; the player's
// notice is one line, so it names the first.
std::string firstProblem(const std::string& verdict)
{
    std::istringstream lines(verdict);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.rfind("***", 0) != 0) return line;
    return verdict;
}

}  // namespace

SqliteStore::SqliteStore(const std::filesystem::path& file, SqliteDatabase::Opening how) : file_(file)
{
    db_ = std::make_unique<SqliteDatabase>(file, how);
    checkAndLoad();
    if (!readOnly()) {
        db_->execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
        db_->execute("CREATE TABLE IF NOT EXISTS saved_state (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
        upsert_ = std::make_unique<Statement>(*db_,
            "INSERT INTO saved_state (key, value) VALUES (?1, ?2) "
            "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    }
}

SqliteStore::~SqliteStore() = default;

bool SqliteStore::readOnly() const
{
    return sqlite3_db_readonly(db_->handle(), "main") == 1;
}

void SqliteStore::checkAndLoad()
{
    {
        Statement check(*db_, "PRAGMA quick_check");
        if (sqlite3_step(check.get()) != SQLITE_ROW) throw std::runtime_error(db_->lastError());
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (verdict == nullptr || std::string(verdict) != "ok")
            throw std::runtime_error("damaged: " + firstProblem(verdict ? verdict : "unknown"));
    }
    int tables = 0;
    bool ours = false;
    {
        Statement list(*db_, "SELECT name FROM sqlite_master WHERE type = 'table'");
        int rc;
        while ((rc = sqlite3_step(list.get())) == SQLITE_ROW) {
            ++tables;
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 0));
            if (name != nullptr && std::string(name) == "saved_state") ours = true;
        }
        if (rc != SQLITE_DONE) throw std::runtime_error(db_->lastError());
    }
    if (tables == 0) return;  // a new file
    if (!ours || tables != 1) throw std::runtime_error("it holds tables that are not a save of this game");

    Statement rows(*db_, "SELECT key, typeof(key), value, typeof(value) FROM saved_state");
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const std::string keyType = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 1));
        const std::string valueType = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 3));
        if (keyType != "text" || valueType != "integer")
            throw std::runtime_error("it holds a value that is not a whole number");
        const sqlite3_int64 value = sqlite3_column_int64(rows.get(), 2);
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
            throw std::runtime_error("it holds a number too large for a saved value");
        values_[reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0))] = static_cast<std::int32_t>(value);
    }
    if (rc != SQLITE_DONE) throw std::runtime_error(db_->lastError());
}

bool SqliteStore::has(std::string_view key) const
{
    return values_.find(key) != values_.end();
}

std::int32_t SqliteStore::read(std::string_view key) const
{
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void SqliteStore::write(std::string_view key, std::int32_t value)
{
    values_[std::string(key)] = value;
    if (!upsert_) return;
    sqlite3_stmt* stmt = upsert_->get();
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(stmt, 2, value);
    const int rc = sqlite3_step(stmt);
    upsert_->reset();
    if (rc != SQLITE_DONE && !warnedAboutWrites_) {
        // The game goes on with the value in memory; the player is told once.
        warnedAboutWrites_ = true;
        std::cerr << "escort: could not save to " << file_.string() << " (" << db_->lastError()
                  << "); progress from now on may not be kept\n";
    }
}

}  // namespace escort
