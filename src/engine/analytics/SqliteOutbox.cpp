/*
 * Keeps analytics events in an SQLite table in the data folder, and in memory while that table
 * can't be written. openOutbox chooses the form the outbox starts in and the notice for the
 * player. From then on each append joins a queue, and flush tries to write the whole queue through
 * OutboxFile in one transaction. With no open file, flush first tries to open one, so a session
 * that began in memory can move to disk later. Write failures end inside flush and reach the
 * player through the shared SaveFolder.
 */
#include <stdexcept>
#include <system_error>

#include <sqlite3.h>

#include "engine/analytics/Analytics.h"
#include "engine/store/DataFile.h"
#include "engine/store/SaveFolder.h"
#include "engine/store/SqliteDatabase.h"

namespace escort {

namespace fs = std::filesystem;

namespace {

// The reverse of statusName: "fail" gives Fail, and text that matches neither name reads as Start.
ProgressionStatus statusFromName(const std::string& name)
{
    if (name == "complete") return ProgressionStatus::Complete;
    if (name == "fail") return ProgressionStatus::Fail;
    return ProgressionStatus::Start;
}

// One connection to the outbox file.
class OutboxFile {
public:
    // The try covers the member initialisers too, so an error from opening db_ is sorted by the
    // same catch as one from the statements below.
    explicit OutboxFile(const fs::path& file, SqliteDatabase::Opening how = SqliteDatabase::Opening::ReadWrite)
    try : db_(file, how) {
        {
            // SQLite answers with the single row "ok" for a sound file and with descriptions of
            // problems otherwise, so the first row decides. The inner braces end this statement
            // before the journal mode is changed.
            Statement check(db_, "PRAGMA quick_check");
            if (sqlite3_step(check.get()) != SQLITE_ROW) throw db_.failure();
            const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
            if (verdict == nullptr || std::string(verdict) != "ok") throw FileDamage("damaged");
        }
        // A read-only opening stops here with insert_ still null: events() works on it, append()
        // must not be called.
        if (how != SqliteDatabase::Opening::ReadWrite) return;
        // With WAL, FULL syncs the log at each commit, so a committed event outlives a power cut;
        // NORMAL could lose the latest ones.
        db_.execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
        // AUTOINCREMENT keeps a sequence number from being used again, even after its row is
        // deleted.
        db_.execute("CREATE TABLE IF NOT EXISTS outbox (sequence INTEGER PRIMARY KEY AUTOINCREMENT, "
                    "time_ms INTEGER NOT NULL, status TEXT NOT NULL, text TEXT NOT NULL)");
        // Prepared last because SQLite can't compile an insert into a table that doesn't exist
        // yet.
        insert_ = std::make_unique<Statement>(db_, "INSERT INTO outbox (time_ms, status, text) VALUES (?1, ?2, ?3)");
    } catch (const SqliteError& error) {
        if (error.isDamage()) throw FileDamage(error.what());
        throw;
    }

    // SQLite can grant a read-write request as read-only when the file is protected, so a
    // successful opening alone doesn't prove that it can be written.
    bool readOnly() const { return sqlite3_db_readonly(db_.handle(), "main") == 1; }

    // All of them in one transaction, or none.
    void append(const std::vector<ProgressionEvent>& events)
    {
        try {
            // IMMEDIATE takes the write lock now, so a competing writer shows up here and not
            // halfway through the inserts.
            db_.execute("BEGIN IMMEDIATE");
            for (const ProgressionEvent& e : events) {
                sqlite3_stmt* stmt = insert_->get();
                sqlite3_bind_int64(stmt, 1, e.timeMs);
                // STATIC fits because statusName returns string literals; the event's text is
                // copied by SQLite instead.
                sqlite3_bind_text(stmt, 2, statusName(e.status), -1, SQLITE_STATIC);
                sqlite3_bind_text(stmt, 3, e.text.data(), static_cast<int>(e.text.size()), SQLITE_TRANSIENT);
                const int rc = sqlite3_step(stmt);
                if (rc != SQLITE_DONE) {
                    // The error is taken before the reset, as a later call on the connection may
                    // replace it.
                    const SqliteError failed = db_.failure();
                    insert_->reset();
                    throw failed;
                }
                insert_->reset();
            }
            db_.execute("COMMIT");
        } catch (...) {
            // Autocommit is off only while a transaction is open. After a failed BEGIN, or an
            // error on which SQLite rolled back by itself, there is nothing to undo.
            if (sqlite3_get_autocommit(db_.handle()) == 0)
                sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    std::vector<ProgressionEvent> events() const
    {
        std::vector<ProgressionEvent> out;
        Statement rows(
            const_cast<SqliteDatabase&>(db_), "SELECT sequence, time_ms, status, text FROM outbox ORDER BY sequence");
        while (sqlite3_step(rows.get()) == SQLITE_ROW) {
            ProgressionEvent e;
            e.sequence = sqlite3_column_int64(rows.get(), 0);
            e.timeMs = sqlite3_column_int64(rows.get(), 1);
            e.status = statusFromName(reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 2)));
            e.text = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 3));
            out.push_back(std::move(e));
        }
        return out;
    }

private:
    // Declared before insert_, so the statement is destroyed before its connection.
    SqliteDatabase db_;
    std::unique_ptr<Statement> insert_;
};

struct OutboxOpening {
    std::unique_ptr<OutboxFile> file;
    CarefulOpening how;
};

OutboxOpening openOutboxFile(const fs::path& file)
{
    OutboxOpening opening;
    // The file is handed over as the attempt's last step, so an attempt that throws leaves
    // opening.file null.
    opening.how = openCarefully(file, [&] {
        auto outbox = std::make_unique<OutboxFile>(file);
        if (outbox->readOnly())
            throw FileNotWritable(
                whatIsInTheWay(file).value_or(InTheWay{"SQLite would only read it", "it may be written"}));
        opening.file = std::move(outbox);
    });
    return opening;
}

std::string outboxCannotBeWritten(const fs::path& folder, const std::string& reason)
{
    return "escort: the analytics outbox in " + folder.string() + " cannot be written (" + oneLine(reason) +
        "); events wait in memory until it can be written";
}

// For a known obstacle, with its remedy: the fallback above ends as "cannot be written: SQLite
// would only read it; events wait in memory until it may be written".
std::string outboxInTheWay(const fs::path& file, const std::string& why, const std::string& fix)
{
    return "escort: the analytics outbox " + file.string() + " cannot be written: " + oneLine(why) +
        "; events wait in memory until " + oneLine(fix);
}

// The outbox as an SQLite table, each append its own durable transaction. Events that cannot
// be written now wait in memory, in order, and go with the next append that can be written, or
// at the end of the game.
class SqliteOutbox final : public AnalyticsOutbox {
public:
    SqliteOutbox(std::shared_ptr<SaveFolder> folder, fs::path file, std::unique_ptr<OutboxFile> onDisk)
        : folder_(std::move(folder)), file_(std::move(file)), onDisk_(std::move(onDisk))
    {
    }
    ~SqliteOutbox() override { flush(); }

    void append(ProgressionStatus status, std::string_view text, std::int64_t timeMs) override
    {
        // The event queues behind older waiting ones even when the file is open, which keeps the
        // order. Its 0 is a placeholder, as the table numbers rows itself.
        waiting_.push_back({0, timeMs, status, std::string(text)});
        flush();
    }

    std::vector<ProgressionEvent> events() const override
    {
        std::vector<ProgressionEvent> out;
        try {
            if (onDisk_) {
                out = onDisk_->events();
            } else {
                std::error_code ec;
                // symlink_status doesn't follow links, so a link is not read, and a missing file
                // is passed over.
                if (fs::is_regular_file(fs::symlink_status(file_, ec)))
                    out = OutboxFile(file_, SqliteDatabase::Opening::ReadOnly).events();
            }
        } catch (const std::exception&) {
        }
        // Waiting events get provisional numbers after the stored ones: if the last row is 7, two
        // waiting events show as 8 and 9. The queue itself is unchanged.
        for (ProgressionEvent e : waiting_) {
            e.sequence = out.empty() ? 1 : out.back().sequence + 1;
            out.push_back(std::move(e));
        }
        return out;
    }

private:
    void flush() noexcept
    {
        if (waiting_.empty()) return;
        if (!onDisk_ && !reopen()) return;
        try {
            // Cleared only after the commit: if the second of three events fails, none is stored
            // and all three wait for the next try.
            onDisk_->append(waiting_);
            waiting_.clear();
        } catch (const SqliteError& e) {
            // Analytics must never stop the game; the player is told once. A file found damaged
            // now is opened afresh at the next event, and kept aside then.
            if (e.isDamage()) onDisk_.reset();
            if (const auto inTheWay = whatIsInTheWay(file_))
                folder_->tellWriteFailure(
                    outboxInTheWay(file_, inTheWay->why, inTheWay->fix), SaveFolder::About::Outbox);
            else
                folder_->tellWriteFailure(outboxCannotBeWritten(folder_->path(), e.what()));
        } catch (...) {
        }
    }

    bool reopen() noexcept
    {
        // A refusal is final for this object, whereas a folder that can't be written is asked
        // about again at the next flush.
        if (refused_ || !folder_->mayWrite()) return false;
        try {
            OutboxOpening opening = openOutboxFile(file_);
            refused_ = opening.how.outcome == CarefulOpening::Outcome::Refused;
            if (opening.how.outcome == CarefulOpening::Outcome::InTheWay)
                folder_->tellWriteFailure(
                    outboxInTheWay(file_, opening.how.reason, opening.how.fix), SaveFolder::About::Outbox);
            onDisk_ = std::move(opening.file);
            return onDisk_ != nullptr;
        } catch (const std::exception&) {
            return false;
        }
    }

    std::shared_ptr<SaveFolder> folder_;
    fs::path file_;
    std::unique_ptr<OutboxFile> onDisk_;
    std::vector<ProgressionEvent> waiting_;
    bool refused_ = false;
};

}  // namespace

OpenedOutbox openOutbox(const fs::path& folder, std::shared_ptr<SaveFolder> shared)
{
    if (!shared) shared = std::make_shared<SaveFolder>(folder, SaveFolder::Locking::None);
    OpenedOutbox opened;
    const fs::path file = folder / "analytics.db";
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Gives an outbox without a file, which later appends try to open. The move empties opened, so
    // each caller must return the result at once.
    const auto waitInMemory = [&](const std::string& line, SaveFolder::About about) {
        opened.outbox = std::make_unique<SqliteOutbox>(shared, file, nullptr);
        opened.keepsEvents = false;
        opened.notice = shared->firstWriteFailure(line, about);
        return std::move(opened);
    };
    using About = SaveFolder::About;
    if (ec) return waitInMemory(outboxCannotBeWritten(folder, ec.message()), About::Folder);
    // A folder that cannot be written holds no damaged outbox to move aside.
    if (!shared->mayWrite()) return waitInMemory(outboxCannotBeWritten(folder, shared->whyNot()), About::Folder);

    OutboxOpening opening = openOutboxFile(file);
    using Outcome = CarefulOpening::Outcome;
    switch (opening.how.outcome) {
    case Outcome::Opened:
        break;
    case Outcome::OpenedAfresh:
        opened.notice = "escort: the analytics outbox " + file.string() + " could not be read (" + opening.how.reason +
            "); it was kept as " + opening.how.keptAside.string();
        break;
    case Outcome::Refused:
        // Unlike the waiting outbox, this one has no path and so doesn't try the file again.
        opened.outbox = std::make_unique<MemoryOutbox>();
        opened.keepsEvents = false;
        opened.notice = "escort: the analytics outbox " + file.string() + " is not the game's own (" +
            opening.how.reason + "); the game leaves it alone and keeps this session's events in memory";
        return opened;
    case Outcome::CannotWrite:
        return waitInMemory(outboxCannotBeWritten(folder, opening.how.reason), About::Folder);
    case Outcome::InTheWay:
        return waitInMemory(outboxInTheWay(file, opening.how.reason, opening.how.fix), About::Outbox);
    }
    opened.outbox = std::make_unique<SqliteOutbox>(shared, file, std::move(opening.file));
    return opened;
}

}  // namespace escort
