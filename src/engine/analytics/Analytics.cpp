#include "engine/analytics/Analytics.h"

#include <chrono>

#include "engine/core/Trace.h"

namespace escort {

const char* statusName(ProgressionStatus status)
{
    switch (status) {
    case ProgressionStatus::Start:
        return "start";
    case ProgressionStatus::Complete:
        return "complete";
    case ProgressionStatus::Fail:
        return "fail";
    }
    // Reached only by a value outside the enumerators.
    return "start";
}

void MemoryOutbox::append(ProgressionStatus status, std::string_view text, std::int64_t timeMs)
{
    // Numbers start at 1: with two events held, the next gets 3.
    events_.push_back({static_cast<std::int64_t>(events_.size()) + 1, timeMs, status, std::string(text)});
}

Analytics::Analytics(std::unique_ptr<AnalyticsOutbox> outbox, WallClock clock)
    : outbox_(std::move(outbox)), clock_(std::move(clock))
{
    // Calling an empty std::function would throw, so a missing clock becomes the system clock.
    if (!clock_) {
        clock_ = [] {
            using namespace std::chrono;
            return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        };
    }
}

void Analytics::progression(ProgressionStatus status, std::string_view text)
{
    if (holds_ > 0)
        held_.push_back({status, std::string(text), clock_()});
    else
        send(status, text, clock_());
}

void Analytics::releaseReports() noexcept
{
    if (holds_ == 0 || --holds_ > 0) return;
    std::vector<Held> due;
    due.swap(held_);
    try {
        for (const Held& report : due) send(report.status, report.text, report.timeMs);
    } catch (...) {
        // Analytics never stops the game; a report the outbox could not even hold is lost.
    }
}

// The trace says a report once it is in the outbox, as a saved value is traced once written.
void Analytics::send(ProgressionStatus status, std::string_view text, std::int64_t timeMs)
{
    outbox_->append(status, text, timeMs);
    if (trace_ != nullptr && trace_->enabled())
        trace_->write("analytics", {{"status", statusName(status)}, {"text", text}});
}

}  // namespace escort
