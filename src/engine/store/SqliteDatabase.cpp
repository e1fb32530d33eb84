/*
 * Wraps an SQLite connection and its prepared statements, turning failed opens, executes and
 * prepares into SqliteError with the extended result code. Code that steps a statement itself
 * checks the result and calls failure(), which reads the connection's latest error and so must
 * come before another call on it.
 */
#include "engine/store/SqliteDatabase.h"

#include <cstring>

#include <sqlite3.h>

namespace escort {

namespace {

// A file name as an SQLite URI, for the read-only ways of opening.
std::string uriOf(const std::filesystem::path& file, const char* query)
{
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(file).string()) {
        // These three would be read as an escape, the start of the query or a fragment; '#' (0x23)
        // becomes "%23".
        if (c == '%' || c == '?' || c == '#') {
            static const char hex[] = "0123456789abcdef";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 15];
            uri += hex[static_cast<unsigned char>(c) & 15];
        } else {
            uri += c;
        }
    }
    return uri + query;
}

}  // namespace

bool SqliteError::isDamage() const noexcept
{
    // The low byte of an extended code is its primary code: 779, a corrupt index, gives 11,
    // SQLITE_CORRUPT.
    const int primary = code_ & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, Opening how)
{
    int rc = SQLITE_OK;
    switch (how) {
    case Opening::ReadWrite:
        rc = sqlite3_open_v2(
            file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
        break;
    case Opening::ReadOnly:
        rc = sqlite3_open_v2(uriOf(file, "?mode=ro").c_str(), &db_,
            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
        break;
    case Opening::Immutable:
        rc = sqlite3_open_v2(uriOf(file, "?immutable=1").c_str(), &db_,
            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
        break;
    }
    if (rc != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before the close. The destructor
        // does not run when a constructor throws, hence the close here.
        const SqliteError error(db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc),
            db_ != nullptr ? sqlite3_extended_errcode(db_) : rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw error;
    }
    // A lock held by another connection is waited for up to two seconds before a call fails as
    // busy.
    sqlite3_busy_timeout(db_, 2000);
}

SqliteDatabase::~SqliteDatabase()
{
    // Unlike sqlite3_close, this accepts statements not yet finalized and frees the connection
    // after the last of them.
    sqlite3_close_v2(db_);
}

void SqliteDatabase::execute(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        sqlite3_free(error);
        throw failure();
    }
}

sqlite3_stmt* SqliteDatabase::prepare(const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) throw failure();
    return stmt;
}

SqliteError SqliteDatabase::failure() const
{
    return SqliteError(lastError(), sqlite3_extended_errcode(db_));
}

std::string SqliteDatabase::lastError() const
{
    // "disk I/O error" alone does not tell a full disk from a broken one: the system's own
    // reason goes with it.
    std::string message = sqlite3_errmsg(db_);
    const int primary = sqlite3_errcode(db_) & 0xff;
    if (const int system = sqlite3_system_errno(db_);
        system != 0 && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL))
        message += std::string(": ") + std::strerror(system);
    return message;
}

Statement::Statement(SqliteDatabase& db, const char* sql) : stmt_(db.prepare(sql)) { }

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

void Statement::reset()
{
    // Resetting keeps the bound values, so they are cleared separately.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

}  // namespace escort
