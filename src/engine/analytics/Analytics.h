#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace escort {

class SaveFolder;
class Trace;

enum class ProgressionStatus { Start, Complete, Fail };
const char* statusName(ProgressionStatus status);

struct ProgressionEvent {
    std::int64_t sequence = 0;
    std::int64_t timeMs = 0;  // wall clock, milliseconds since 1970
    ProgressionStatus status = ProgressionStatus::Start;
    std::string text;
};

// Where progression events wait until a collector takes them: durable, in order, each once.
class AnalyticsOutbox {
public:
    virtual ~AnalyticsOutbox() = default;
    virtual void append(ProgressionStatus status, std::string_view text, std::int64_t timeMs) = 0;
    virtual std::vector<ProgressionEvent> events() const = 0;
};

class MemoryOutbox final : public AnalyticsOutbox {
public:
    void append(ProgressionStatus status, std::string_view text, std::int64_t timeMs) override;
    std::vector<ProgressionEvent> events() const override { return events_; }

private:
    std::vector<ProgressionEvent> events_;
};

// The analytics client the game talks to: initialise (any number of times) and progression
// events. Delivery to a collector is a separate concern; here events go to the outbox.
class Analytics {
public:
    using WallClock = std::function<std::int64_t()>;

    explicit Analytics(std::unique_ptr<AnalyticsOutbox> outbox, WallClock clock = {});
    void setTrace(Trace* trace) noexcept { trace_ = trace; }

    void initialise() noexcept { ++initialisations_; }
    void progression(ProgressionStatus status, std::string_view text);

    // Reports made between the two wait, in order, and go to the outbox (and the trace) when
    // the outermost hold ends. The engine holds them through a store batch: a level's report
    // is sent after the counters it reports are on disk, so that no game killed between the two
    // commits reports the level again when it is played again.
    void holdReports() noexcept { ++holds_; }
    void releaseReports() noexcept;

    int initialisations() const noexcept { return initialisations_; }
    const AnalyticsOutbox& outbox() const noexcept { return *outbox_; }

private:
    struct Held {
        ProgressionStatus status;
        std::string text;
        std::int64_t timeMs;
    };
    void send(ProgressionStatus status, std::string_view text, std::int64_t timeMs);

    std::unique_ptr<AnalyticsOutbox> outbox_;
    WallClock clock_;
    Trace* trace_ = nullptr;
    int initialisations_ = 0;
    int holds_ = 0;
    std::vector<Held> held_;
};

struct OpenedOutbox {
    std::unique_ptr<AnalyticsOutbox> outbox;
    std::string notice;  // one line for standard error, empty when all went well
    bool keepsEvents = true;  // false: the events of this session stay in memory
};

// The outbox file in the data folder ("analytics.db"), kept aside and started afresh when
// damaged, never followed when it is a symbolic link. When it cannot be written now (a full
// disk, a folder that may not be written) events wait in memory and go to it with the next
// event that can be written, or at the end of the game. `shared` is the folder as the game
// holds it (its lock, the line said once); none for a tool.
OpenedOutbox openOutbox(const std::filesystem::path& folder, std::shared_ptr<SaveFolder> shared = nullptr);

}  // namespace escort
