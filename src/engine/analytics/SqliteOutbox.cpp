#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <system_error>

#include <sqlite3.h>
#include <unistd.h>

#include "engine/analytics/Analytics.h"
#include "engine/store/SaveFile.h"
#include "engine/store/SqliteDatabase.h"

namespace escort {

namespace fs = std::filesystem;

namespace {

ProgressionStatus statusFromName(const std::string& name)
{
    if (name == "complete") return ProgressionStatus::Complete;
    if (name == "fail") return ProgressionStatus::Fail;
    return ProgressionStatus::Start;
}

// The outbox as an SQLite table; each append is its own durable transaction.
class SqliteOutbox final : public AnalyticsOutbox {
public:
    explicit SqliteOutbox(const fs::path& file) : db_(file)
    {
        {
            Statement check(db_, "PRAGMA quick_check");
            if (sqlite3_step(check.get()) != SQLITE_ROW) throw std::runtime_error(db_.lastError());
            const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
            if (verdict == nullptr || std::string(verdict) != "ok") throw std::runtime_error("damaged");
        }
        db_.execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
        db_.execute("CREATE TABLE IF NOT EXISTS outbox (sequence INTEGER PRIMARY KEY AUTOINCREMENT, "
                    "time_ms INTEGER NOT NULL, status TEXT NOT NULL, text TEXT NOT NULL)");
        insert_ = std::make_unique<Statement>(db_, "INSERT INTO outbox (time_ms, status, text) VALUES (?1, ?2, ?3)");
    }

    void append(ProgressionStatus status, std::string_view text, std::int64_t timeMs) override
    {
        sqlite3_stmt* stmt = insert_->get();
        sqlite3_bind_int64(stmt, 1, timeMs);
        sqlite3_bind_text(stmt, 2, statusName(status), -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(stmt);
        insert_->reset();
        if (rc != SQLITE_DONE && !warned_) {
            // Analytics must never stop the game; the player is told once.
            warned_ = true;
            std::cerr << "escort: could not write the analytics outbox (" << db_.lastError() << ")\n";
        }
    }

    bool readOnly() const { return sqlite3_db_readonly(db_.handle(), "main") == 1; }

    std::vector<ProgressionEvent> events() const override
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
    SqliteDatabase db_;
    std::unique_ptr<Statement> insert_;
    bool warned_ = false;
};

}  // namespace

OpenedOutbox openOutbox(const fs::path& folder)
{
    OpenedOutbox opened;
    const fs::path file = folder / "analytics.db";
    std::error_code ec;
    fs::create_directories(folder, ec);
    const auto inMemory = [&](const std::string& reason) {
        opened.outbox = std::make_unique<MemoryOutbox>();
        opened.keepsEvents = false;
        opened.notice = "escort: the analytics outbox in " + folder.string() + " cannot be written (" +
            oneLine(reason) + "); events of this session stay in memory";
        return std::move(opened);
    };
    // A folder that cannot be written holds no damaged outbox to move aside.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return inMemory(std::strerror(errno));
    try {
        auto outbox = std::make_unique<SqliteOutbox>(file);
        if (outbox->readOnly()) return inMemory("the outbox file is read-only");
        opened.outbox = std::move(outbox);
        return opened;
    } catch (const std::exception& damage) {
        std::error_code exists;
        if (fs::exists(file, exists)) {
            try {
                const fs::path aside = keepDamagedFileAside(file);
                opened.outbox = std::make_unique<SqliteOutbox>(file);
                opened.notice = "escort: the analytics outbox " + file.string() + " could not be read (" +
                    oneLine(damage.what()) + "); it was kept as " + aside.string();
                return opened;
            } catch (const std::exception&) {
            }
        }
        return inMemory(damage.what());
    }
}

}  // namespace escort
