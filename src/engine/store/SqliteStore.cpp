#include "engine/store/SqliteStore.h"

#include <algorithm>
#include <limits>
#include <random>
#include <set>
#include <sstream>

#include <sqlite3.h>

#include "engine/store/DataFile.h"
#include "engine/store/ValueCheck.h"

namespace escort {

namespace {

constexpr const char* kMainTable = "saved_state";
constexpr const char* kCopyTable = "saved_state_copy";

// SQLite's check lists every damaged cell on a line of its own under a header; the player's
// notice is one line, so it names the first.
std::string firstProblem(const std::string& verdict)
{
    // Header lines start with "***" and are skipped; a verdict made of nothing else is returned
    // whole.
    std::istringstream lines(verdict);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.rfind("***", 0) != 0) return line;
    return verdict;
}

std::string textAt(sqlite3_stmt* stmt, int column)
{
    // The text is asked for before its length, because that call may convert the value and the
    // byte count must be that of the converted text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text == nullptr ? std::string() : std::string(text, std::size_t(sqlite3_column_bytes(stmt, column)));
}

// One row as it lies in the file, and whether it can be believed.
struct Row {
    std::string key;
    std::int32_t value = 0;
    bool good = false;
};

// The rows of a table; a file that breaks off in the middle of them gives what came before
// when `partly` is set, and throws otherwise.
std::vector<Row> rowsOf(SqliteDatabase& db, const std::string& table, bool checked, bool partly = false)
{
    // The stored types are selected too, since SQLite lets a column hold other types than the
    // declared one and the column calls would silently convert them.
    const std::string sql = "SELECT key, typeof(key), value, typeof(value)" +
        std::string(checked ? ", checksum, typeof(checksum)" : "") + " FROM " + table;
    Statement select(db, sql.c_str());
    std::vector<Row> rows;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.get();
        Row row;
        row.key = textAt(s, 0);
        const sqlite3_int64 value = sqlite3_column_int64(s, 2);
        // The range is tested on the 64-bit value, before the cast below can cut it: 4294967301
        // would otherwise pass for 5.
        const bool whole = textAt(s, 1) == "text" && textAt(s, 3) == "integer" &&
            value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
        row.value = static_cast<std::int32_t>(value);
        // The checksum covers key and value together, so a good value under a changed key fails as
        // well. Without checksums, type and range are all that is tested.
        row.good = whole &&
            (!checked || (textAt(s, 5) == "integer" && sqlite3_column_int64(s, 4) == valueCheck(row.key, row.value)));
        rows.push_back(std::move(row));
    }
    // The loop ends on any result but a row, so only SQLITE_DONE means the table was read to its
    // end.
    if (rc != SQLITE_DONE && !partly) throw db.failure();
    return rows;
}

std::vector<std::string> columnsOf(SqliteDatabase& db, const std::string& table)
{
    const std::string sql = "PRAGMA table_info(" + table + ")";
    Statement info(db, sql.c_str());
    std::vector<std::string> names;
    int rc;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) names.push_back(textAt(info.get(), 1));
    if (rc != SQLITE_DONE) throw db.failure();
    return names;
}

void run(SqliteDatabase& db, Statement& statement)
{
    if (sqlite3_step(statement.get()) != SQLITE_DONE) {
        // The error is taken before the reset, which could change what the connection reports. The
        // statement is reset on both paths, ready for its next use.
        const SqliteError failed = db.failure();
        statement.reset();
        throw failed;
    }
    statement.reset();
}

void bindRow(Statement& statement, const std::string& key, std::int32_t value)
{
    sqlite3_stmt* s = statement.get();
    // SQLITE_TRANSIENT makes SQLite take its own copy of the key, so the string need not outlive
    // the call.
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 2, value);
    sqlite3_bind_int64(s, 3, valueCheck(key, value));
}

// Leaves no transaction open after a failure, so the file is as it was before it.
void rollBack(SqliteDatabase& db) noexcept
{
    // Autocommit is off only inside a transaction. SQLite ends some failed transactions by itself,
    // and a second ROLLBACK would then be an error.
    if (sqlite3_get_autocommit(db.handle()) == 0) sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

FileDamage damageFrom(const SqliteError& error)
{
    return FileDamage(error.what());
}

}  // namespace

SqliteStore::SqliteStore(const std::filesystem::path& file, SqliteDatabase::Opening how) : file_(file)
{
    try {
        db_ = std::make_unique<SqliteDatabase>(file, how);
        check();
        load();
    } catch (const SqliteError& error) {
        if (error.isDamage()) throw damageFrom(error);
        throw;
    }
}

SqliteStore::~SqliteStore() = default;

SqliteStore::Values SqliteStore::recoverFrom(const std::filesystem::path& file)
{
    Values found;
    try {
        SqliteDatabase db(file, SqliteDatabase::Opening::ReadOnly);
        // Since emplace keeps the first value, the main table wins: a=5 there and a=3, b=7 in the
        // copy give a=5, b=7. Each table has its own try, so one that cannot be read does not keep
        // the other from being used.
        for (const char* table : {kMainTable, kCopyTable}) {
            try {
                for (const Row& row : rowsOf(db, table, true, true))
                    if (row.good) found.emplace(row.key, row.value);
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception&) {
    }
    return found;
}

std::int32_t SqliteStore::read(std::string_view key) const
{
    const auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool SqliteStore::readOnly() const
{
    return sqlite3_db_readonly(db_->handle(), "main") == 1;
}

void SqliteStore::check()
{
    Statement check(*db_, "PRAGMA quick_check");
    // The check answers "ok" in a single row, or describes the problems; the first row is enough
    // to tell.
    if (sqlite3_step(check.get()) != SQLITE_ROW) throw db_->failure();
    const std::string verdict = textAt(check.get(), 0);
    if (verdict != "ok") throw FileDamage("damaged: " + firstProblem(verdict.empty() ? "unknown" : verdict));
}

void SqliteStore::load()
{
    {
        Statement number(*db_, "PRAGMA user_version");
        if (sqlite3_step(number.get()) != SQLITE_ROW) throw db_->failure();
        headerNumber_ = static_cast<std::uint32_t>(sqlite3_column_int64(number.get(), 0));
    }
    std::set<std::string> tables;
    int entries = 0;
    bool foreign = false;
    {
        Statement schema(*db_, "SELECT type, name FROM sqlite_master");
        int rc;
        while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
            ++entries;
            const std::string type = textAt(schema.get(), 0), name = textAt(schema.get(), 1);
            if (type == "table" && (name == kMainTable || name == kCopyTable))
                tables.insert(name);
            else if (!(type == "index" && name == "sqlite_autoindex_saved_state_1"))  // the key of the older layout
                foreign = true;
        }
        if (rc != SQLITE_DONE) throw db_->failure();
    }
    foundEmpty_ = entries == 0;
    if (foundEmpty_) return;  // a new file
    const std::vector<std::string> older = {"key", "value"}, checked = {"key", "value", "checksum"};
    const auto main = tables.count(kMainTable) ? columnsOf(*db_, kMainTable) : std::vector<std::string>();
    if (!foreign && main == older && !tables.count(kCopyTable))
        layout_ = Layout::BeforeChecks;
    else if (!foreign && main == checked && tables.count(kCopyTable) && columnsOf(*db_, kCopyTable) == checked)
        layout_ = Layout::Current;
    else
        throw FileDamage("it holds tables that are not a save of this game");

    const bool withChecks = layout_ == Layout::Current;
    std::vector<std::string> damagedKeys;
    for (const Row& row : rowsOf(*db_, kMainTable, withChecks)) {
        if (row.good && values_.emplace(row.key, row.value).second) continue;
        damagedKeys.push_back(row.key);
    }
    if (withChecks)
        for (const Row& row : rowsOf(*db_, kCopyTable, true)) {
            if (row.good && copy_.emplace(row.key, row.value).second) continue;
            rewriteWanted_ = true;  // nothing lost yet; the copy is written afresh
        }
    // A key the copy has and the table lacks lost its row: to damage, since keys are never
    // taken away. A damaged row of a key that now has a value is accounted for; so is one
    // damaged row (its name damaged too) for each key taken back under a name no row had.
    int unnamed = 0;
    for (const auto& [key, value] : copy_)
        if (values_.emplace(key, value).second) {
            damage_.fromCopy.push_back(key);
            if (std::find(damagedKeys.begin(), damagedKeys.end(), key) == damagedKeys.end()) ++unnamed;
        }
    for (const std::string& key : damagedKeys) {
        if (values_.count(key)) continue;
        if (unnamed > 0) {
            --unnamed;
            continue;
        }
        damage_.lost.push_back(key);
    }
    if (!damagedKeys.empty() || layout_ == Layout::BeforeChecks) rewriteWanted_ = true;
}

void SqliteStore::settle()
{
    try {
        // A new save's count starts anywhere, so that two saves' counts hardly ever meet; it is
        // in the file itself before its log begins. (A file with pages keeps the count it has.)
        if (foundEmpty_ && pageCount() == 0) {
            headerNumber_ = std::random_device()();
            const std::string sql = "PRAGMA user_version = " + std::to_string(static_cast<std::int32_t>(headerNumber_));
            db_->execute(sql.c_str());
        }
        db_->execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
        if (layout_ != Layout::Current || rewriteWanted_) rewrite();
        prepare();
    } catch (const SqliteError& error) {
        rollBack(*db_);
        if (error.isDamage()) throw damageFrom(error);
        throw;
    }
}

// The tables made afresh in one transaction: for a new file, for a save of the older layout
// (whose values become the first copy too: they were read whole), and over damaged rows.
void SqliteStore::rewrite()
{
    const Values copy = layout_ == Layout::BeforeChecks ? values_ : copy_;
    db_->execute("BEGIN IMMEDIATE");
    db_->execute("DROP TABLE IF EXISTS saved_state; DROP TABLE IF EXISTS saved_state_copy;"
                 "CREATE TABLE saved_state (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL, "
                 "checksum INTEGER NOT NULL) WITHOUT ROWID;"
                 "CREATE TABLE saved_state_copy (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL, "
                 "checksum INTEGER NOT NULL) WITHOUT ROWID;");
    {
        Statement row(*db_, "INSERT INTO saved_state (key, value, checksum) VALUES (?1, ?2, ?3)");
        for (const auto& [key, value] : values_) {
            bindRow(row, key, value);
            run(*db_, row);
        }
        Statement copied(*db_, "INSERT INTO saved_state_copy (key, value, checksum) VALUES (?1, ?2, ?3)");
        for (const auto& [key, value] : copy) {
            bindRow(copied, key, value);
            run(*db_, copied);
        }
    }
    numberTheHeader();
    db_->execute("COMMIT");
    ++headerNumber_;
    copy_ = copy;
    layout_ = Layout::Current;
    rewriteWanted_ = false;
}

std::int64_t SqliteStore::pageCount()
{
    Statement count(*db_, "PRAGMA page_count");
    if (sqlite3_step(count.get()) != SQLITE_ROW) throw db_->failure();
    return sqlite3_column_int64(count.get(), 0);
}

// Inside a commit: the header is numbered on, which puts the file's first page into the log
// with every commit (SaveLog.h tells by it whether a log belongs to its save). The count moves
// on once the commit is made, never past one that failed.
void SqliteStore::numberTheHeader()
{
    const std::string sql = "PRAGMA user_version = " + std::to_string(static_cast<std::int32_t>(headerNumber_ + 1));
    db_->execute(sql.c_str());
}

void SqliteStore::prepare()
{
    begin_ = std::make_unique<Statement>(*db_, "BEGIN IMMEDIATE");
    commit_ = std::make_unique<Statement>(*db_, "COMMIT");
    upsert_ = std::make_unique<Statement>(*db_,
        "INSERT INTO saved_state (key, value, checksum) VALUES (?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value, checksum = excluded.checksum");
    upsertCopy_ = std::make_unique<Statement>(*db_,
        "INSERT INTO saved_state_copy (key, value, checksum) VALUES (?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value, checksum = excluded.checksum");
    removeCopy_ = std::make_unique<Statement>(*db_, "DELETE FROM saved_state_copy WHERE key = ?1");
}

void SqliteStore::save(const Values& rows, const Values* copy)
{
    if (!upsert_) throw SqliteError("the save is not open for writing", SQLITE_READONLY);
    try {
        run(*db_, *begin_);
        for (const auto& [key, value] : rows) {
            bindRow(*upsert_, key, value);
            run(*db_, *upsert_);
        }
        // Only the rows of the copy that changed: a save of many keys, few of them changed since
        // the last level, costs a few rows at each scene load, not the whole table.
        if (copy != nullptr) {
            for (const auto& [key, value] : *copy) {
                const auto held = copy_.find(key);
                if (held != copy_.end() && held->second == value) continue;
                bindRow(*upsertCopy_, key, value);
                run(*db_, *upsertCopy_);
            }
            for (const auto& [key, value] : copy_) {
                if (copy->count(key)) continue;
                sqlite3_bind_text(removeCopy_->get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
                run(*db_, *removeCopy_);
            }
        }
        numberTheHeader();
        run(*db_, *commit_);
        ++headerNumber_;
    } catch (...) {
        rollBack(*db_);
        throw;
    }
    for (const auto& [key, value] : rows) values_[key] = value;
    if (copy != nullptr) copy_ = *copy;
}

}  // namespace escort
