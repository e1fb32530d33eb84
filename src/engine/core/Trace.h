#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace escort {

class Clock;

// The run's trace: one JSON object a line, flushed as it is written, with "frame" (the frame
// number), "t" (unscaled seconds since the run began) and "event" first. docs/trace.md lists
// the events. Nothing in it depends on the wall clock, so a seed and an input script give the
// same trace byte for byte.
class Trace {
public:
    using Fields = nlohmann::ordered_json;

    using Observer = std::function<void(const Fields& line)>;

    explicit Trace(const Clock& clock) : clock_(&clock) { }

    void setOutput(std::ostream* out) noexcept { out_ = out; }
    // Sees every line as it is written, e.g. to sum a run up.
    void setObserver(Observer observer) { observer_ = std::move(observer); }

    bool enabled() const noexcept { return out_ != nullptr || observer_ != nullptr; }
    // An output that refuses a line (a full disk, a file grown past its limit) is written no
    // more: a trace with lines missing would tell a run that never happened. The run asks here
    // between frames and stops, saying why (TraceNotWritten).
    bool outputFailed() const noexcept { return !failure_.empty(); }
    const std::string& outputFailure() const noexcept { return failure_; }
    void write(std::string_view event, const Fields& fields = Fields::object());
    // Lines written so far: a frame that writes one has something to tell (a fault, a saved
    // value, a result), not a frame of steady play.
    std::uint64_t linesWritten() const noexcept { return lines_; }

private:
    std::uint64_t lines_ = 0;
    std::ostream* out_ = nullptr;
    std::string failure_;
    Observer observer_;
    const Clock* clock_ = nullptr;
};

// A run stopped because its trace could not be written.
class TraceNotWritten : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Seconds rounded to the microsecond: readable and stable lines.
double roundedSeconds(double seconds);

}  // namespace escort
