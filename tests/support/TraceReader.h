#pragma once

// The one reader of a run's trace for the tests: one JSON object a line (docs/trace.md), read
// as data. Whole lines only: a killed run may leave half a line at the end, and what
// `escort sim --trace -` prints around its trace (the summary) is no part of it.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace escort::test {

// The lines of a text that end in a newline.
inline std::vector<std::string> wholeLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

inline std::vector<nlohmann::json> traceLines(const std::string& text)
{
    std::vector<nlohmann::json> lines;
    for (const std::string& line : wholeLines(text))
        if (!line.empty() && line.front() == '{') lines.push_back(nlohmann::json::parse(line));
    return lines;
}

inline std::string eventOf(const nlohmann::json& line)
{
    return line.value("event", "");
}

inline std::vector<nlohmann::json> only(const std::vector<nlohmann::json>& lines, const std::string& event)
{
    std::vector<nlohmann::json> found;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
        [&](const nlohmann::json& l) { return eventOf(l) == event; });
    return found;
}

// What a line's event says, without the frame, the time and the event's name: a result's
// {"completed": false, "delay": 0.1, "money": 0, "multiplier": 0.0}.
inline nlohmann::json fieldsOf(const nlohmann::json& line)
{
    nlohmann::json fields = line;
    for (const char* stamp : {"frame", "t", "event"}) fields.erase(stamp);
    return fields;
}

inline std::vector<nlohmann::json> fieldsOf(const std::vector<nlohmann::json>& lines)
{
    std::vector<nlohmann::json> fields;
    for (const nlohmann::json& l : lines) fields.push_back(fieldsOf(l));
    return fields;
}

inline std::size_t countEvents(const std::vector<nlohmann::json>& lines, const std::string& event)
{
    return std::size_t(
        std::count_if(lines.begin(), lines.end(), [&](const nlohmann::json& l) { return eventOf(l) == event; }));
}

// Two fields of every line of one event, in the order they were traced.
template <class Pair>
std::vector<Pair> pairsIn(
    const std::vector<nlohmann::json>& lines, const std::string& event, const char* first, const char* second)
{
    std::vector<Pair> found;
    for (const nlohmann::json& l : only(lines, event)) found.push_back({l[first], l[second]});
    return found;
}

struct TracedWrite {
    std::string key;
    int value = 0;
    friend bool operator==(const TracedWrite&, const TracedWrite&) = default;
};

// The saved-state writes, in the order they were traced.
inline std::vector<TracedWrite> writesIn(const std::vector<nlohmann::json>& lines)
{
    return pairsIn<TracedWrite>(lines, "store", "key", "value");
}

// The values one saved key was written with, in order.
inline std::vector<int> writesOf(const std::vector<nlohmann::json>& lines, const std::string& key)
{
    std::vector<int> values;
    for (const TracedWrite& w : writesIn(lines))
        if (w.key == key) values.push_back(w.value);
    return values;
}

struct TracedEvent {
    std::string status, text;
    friend bool operator==(const TracedEvent&, const TracedEvent&) = default;
};

// The analytics events, in the order they were traced.
inline std::vector<TracedEvent> eventsIn(const std::vector<nlohmann::json>& lines)
{
    return pairsIn<TracedEvent>(lines, "analytics", "status", "text");
}

struct TracedFault {
    std::string kind, where;
    friend bool operator==(const TracedFault&, const TracedFault&) = default;
};

// The faults: of what kind, and in which piece of game code.
inline std::vector<TracedFault> faultsIn(const std::vector<nlohmann::json>& lines)
{
    return pairsIn<TracedFault>(lines, "fault", "kind", "where");
}

// A trace still being written, read as it grows: each read parses only the whole lines added
// since the one before.
class GrowingTrace {
public:
    const std::vector<nlohmann::json>& read(const std::string& text)
    {
        const std::size_t end = text.rfind('\n');
        if (end != std::string::npos && end + 1 > done_) {
            for (auto& line : traceLines(text.substr(done_, end + 1 - done_))) lines_.push_back(std::move(line));
            done_ = end + 1;
        }
        return lines_;
    }

private:
    std::size_t done_ = 0;
    std::vector<nlohmann::json> lines_;
};

}  // namespace escort::test
