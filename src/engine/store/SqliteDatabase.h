#pragma once

#include <filesystem>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace escort {

// A small owner of one SQLite connection and its statements, for the save file and the
// analytics outbox. Errors are thrown as std::runtime_error with SQLite's message.
class SqliteDatabase {
public:
    enum class Opening {
        ReadWrite,  // created when absent
        ReadOnly,  // as it is, with its write-ahead log when one is there to read
        Immutable,  // the main file alone, for a folder where not even the log's index can be made
    };
    explicit SqliteDatabase(const std::filesystem::path& file, Opening how = Opening::ReadWrite);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    sqlite3* handle() const noexcept { return db_; }
    void execute(const char* sql);
    sqlite3_stmt* prepare(const char* sql);
    // A failed call's message, for the caller's own errors.
    std::string lastError() const;

private:
    sqlite3* db_ = nullptr;
};

// A prepared statement that resets itself for reuse.
class Statement {
public:
    Statement(SqliteDatabase& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const noexcept { return stmt_; }
    void reset();

private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace escort
