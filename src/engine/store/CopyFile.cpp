/*
 * Keeps the saved integers in a small SQLite table, each row with a checksum over its key and
 * value. Reading returns the rows that verify and treats an unreadable file as empty. Writing
 * opens the file on first use, compares the wanted values with held_, the rows known to be in the
 * table, and sends just the difference in one transaction. held_ and wholeAgain_ must describe
 * what was committed, so a failed write leaves the next one enough to catch up.
 */
#include "engine/store/CopyFile.h"

#include <limits>
#include <system_error>

#include <sqlite3.h>

#include "engine/store/DataFile.h"
#include "engine/store/ValueCheck.h"

namespace escort {

namespace fs = std::filesystem;

namespace {

constexpr const char* kJournals[] = {"-wal", "-shm"};

fs::path withSuffix(const fs::path& file, const char* suffix)
{
    // += extends the file name itself, where / would add a folder level: save-copy.db becomes
    // save-copy.db-wal.
    return fs::path(file) += suffix;
}

// The rows whose checks hold; `damaged` tells whether any did not.
CopyFile::Values rowsOf(SqliteDatabase& db, bool& damaged)
{
    // The stored types are selected too, because SQLite's column calls convert silently: the text
    // "12" would otherwise read back as the integer 12.
    Statement select(
        db, "SELECT key, typeof(key), value, typeof(value), checksum, typeof(checksum) FROM saved_state_copy");
    CopyFile::Values rows;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.get();
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // The length comes from SQLite rather than from a terminator, so a key with a zero byte
        // inside is checked whole.
        const std::string text = key == nullptr ? "" : std::string(key, std::size_t(sqlite3_column_bytes(s, 0)));
        const sqlite3_int64 value = sqlite3_column_int64(s, 2);
        const auto typeIs = [s](int column, const char* type) {
            const auto* found = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
            return found != nullptr && std::string(found) == type;
        };
        // The range is tested before the value is narrowed: 2147483648 would not fit 32 bits and
        // is counted as damage instead of being cast to another number.
        const bool whole = typeIs(1, "text") && typeIs(3, "integer") && typeIs(5, "integer") &&
            value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
        if (whole && sqlite3_column_int64(s, 4) == valueCheck(text, static_cast<std::int32_t>(value)))
            rows.emplace(text, static_cast<std::int32_t>(value));
        else
            damaged = true;
    }
    // Any end other than SQLITE_DONE means the scan stopped early, so the rows gathered so far are
    // not passed off as the full table.
    if (rc != SQLITE_DONE) throw db.failure();
    return rows;
}

void run(SqliteDatabase& db, Statement& statement)
{
    const int rc = sqlite3_step(statement.get());
    statement.reset();
    if (rc != SQLITE_DONE) throw db.failure();
}

void removeWithJournals(const fs::path& file) noexcept
{
    std::error_code ignored;
    fs::remove(file, ignored);
    for (const char* journal : kJournals) fs::remove(withSuffix(file, journal), ignored);
}

}  // namespace

fs::path copyFilePath(const fs::path& folder)
{
    return folder / "save-copy.db";
}

CopyFile::CopyFile(fs::path file) : file_(std::move(file)) { }

CopyFile::~CopyFile() = default;

CopyFile::Values CopyFile::read(const fs::path& file)
{
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) return {};
    // An exception from the first way of opening leads to the second. Rows that fail their check
    // are dropped without a second try.
    for (const auto how : {SqliteDatabase::Opening::ReadOnly, SqliteDatabase::Opening::Immutable}) {
        try {
            SqliteDatabase db(file, how);
            bool damaged = false;
            return rowsOf(db, damaged);
        } catch (const std::exception&) {
        }
    }
    return {};
}

bool CopyFile::open()
{
    std::error_code ec;
    // refused_ is never cleared, so one link found here ends all further writing by this object,
    // while the obstacles tested next are looked at afresh on each call.
    for (const char* suffix : {"", "-wal", "-shm"})
        if (fs::is_symlink(fs::symlink_status(withSuffix(file_, suffix), ec))) refused_ = true;
    if (refused_ || whatIsInTheWay(file_)) return false;
    // The second round exists for a file removed in the first: it then starts from nothing and
    // builds a new table.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            auto db = std::make_unique<SqliteDatabase>(file_);
            {
                // The inner block ends this statement before the journal mode is set, since SQLite
                // cannot switch to the write-ahead log while a read is still open.
                Statement check(*db, "PRAGMA quick_check");
                const auto* verdict =
                    sqlite3_step(check.get()) == SQLITE_ROW ? sqlite3_column_text(check.get(), 0) : nullptr;
                if (verdict == nullptr || std::string(reinterpret_cast<const char*>(verdict)) != "ok")
                    throw SqliteError("damaged", SQLITE_CORRUPT);
            }
            if (sqlite3_db_readonly(db->handle(), "main") == 1) return false;
            db->execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                        "CREATE TABLE IF NOT EXISTS saved_state_copy (key TEXT PRIMARY KEY NOT NULL, "
                        "value INTEGER NOT NULL, checksum INTEGER NOT NULL) WITHOUT ROWID");
            bool damaged = false;
            held_ = rowsOf(*db, damaged);
            wholeAgain_ = damaged;
            db_ = std::move(db);
            return true;
        } catch (const SqliteError& e) {
            // A copy is the save's to make again: a damaged one, or one of another layout, goes.
            if (!e.isDamage() && (e.code() & 0xff) != SQLITE_ERROR) return false;
            // The low byte is the primary code, so an extended 257 counts as SQLITE_ERROR (1),
            // which a missing column gives. The connection went out of scope with the try block,
            // so it is not open on the files being removed.
            removeWithJournals(file_);
        } catch (const std::exception&) {
            return false;
        }
    }
    return false;
}

void CopyFile::keep(const Values& copy) noexcept
{
    if (refused_ || (!db_ && !open())) return;
    if (!wholeAgain_ && held_ == copy) return;
    try {
        // Taking the write lock at once makes a competing writer show up here, before any row is
        // touched.
        db_->execute("BEGIN IMMEDIATE");
        // wholeAgain_ stays set until after the commit, so if this is rolled back the emptied
        // held_ does no harm: the next call rewrites every row again.
        if (wholeAgain_) {
            db_->execute("DELETE FROM saved_state_copy");
            held_.clear();
        }
        Statement upsert(*db_,
            "INSERT INTO saved_state_copy (key, value, checksum) VALUES (?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET value = excluded.value, checksum = excluded.checksum");
        for (const auto& [key, value] : copy) {
            const auto held = held_.find(key);
            // With a=1, b=2, d=5 held and a=1, b=3, c=4 wanted, a is skipped, b and c are written,
            // and the loop below deletes d.
            if (held != held_.end() && held->second == value) continue;
            sqlite3_bind_text(upsert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(upsert.get(), 2, value);
            sqlite3_bind_int64(upsert.get(), 3, valueCheck(key, value));
            run(*db_, upsert);
        }
        Statement remove(*db_, "DELETE FROM saved_state_copy WHERE key = ?1");
        for (const auto& [key, value] : held_) {
            if (copy.count(key)) continue;
            sqlite3_bind_text(remove.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            run(*db_, remove);
        }
        db_->execute("COMMIT");
        held_ = copy;
        wholeAgain_ = false;
    } catch (const std::exception& e) {
        // SQLite ends the transaction itself on some errors, so it is rolled back only if still
        // open.
        if (sqlite3_get_autocommit(db_->handle()) == 0)
            sqlite3_exec(db_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        const auto* error = dynamic_cast<const SqliteError*>(&e);
        if (error != nullptr && error->isDamage()) {
            // The connection is closed before its files go; the next call finds no db_ and opens a
            // fresh copy.
            db_.reset();
            removeWithJournals(file_);
        }
    }
}

}  // namespace escort
