#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace escort {

// What SQLite said when something failed, with its result code: the code tells a damaged file
// from one that only cannot be written now.
class SqliteError : public std::runtime_error {
public:
    SqliteError(const std::string& message, int code) : std::runtime_error(message), code_(code) { }
    int code() const noexcept { return code_; }
    // SQLite found the file damaged, or found it is not a database at all.
    bool isDamage() const noexcept;

private:
    int code_;
};

// A small owner of one SQLite connection and its statements, for the save file and the
// analytics outbox. Errors are thrown as SqliteError. A file that is a symbolic link is never
// opened: what it points to is not ours to write.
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
    // The failed call as an error to throw.
    SqliteError failure() const;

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
