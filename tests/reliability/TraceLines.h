/*
 * Splits a trace into lines, finds each line's event name by plain text search, and parses as JSON
 * only the lines whose name matches. The text goes through wholeLines first; its result feeds
 * writesIn, eventsIn and countEvents, which all choose their lines by eventOf. They keep no state
 * between calls, so they can run in any order over the same lines.
 */
#pragma once

// A run's trace as the tests read it: whole lines only (a killed run may leave half a line),
// and the saved-state writes and analytics events in the order they were traced.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace escort::test {

inline std::vector<std::string> wholeLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Text after the last newline is dropped: "a\nb" gives only "a". An empty line stays, as an
    // empty string.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

struct TracedWrite {
    std::string key;
    int value = 0;
    friend bool operator==(const TracedWrite&, const TracedWrite&) = default;
};

struct TracedEvent {
    std::string status, text;
    friend bool operator==(const TracedEvent&, const TracedEvent&) = default;
};

inline std::string eventOf(const std::string& line)
{
    const std::string tag = "\"event\":\"";
    const auto at = line.find(tag);
    if (at == std::string::npos) return "";
    const auto from = at + tag.size();
    // With no closing quote the count is still huge, and substr stops at the line's end.
    return line.substr(from, line.find('"', from) - from);
}

inline std::vector<TracedWrite> writesIn(const std::vector<std::string>& lines)
{
    std::vector<TracedWrite> writes;
    for (const auto& line : lines)
        if (eventOf(line) == "store") {
            const auto j = nlohmann::json::parse(line);
            writes.push_back({j["key"].get<std::string>(), j["value"].get<int>()});
        }
    return writes;
}

inline std::vector<TracedEvent> eventsIn(const std::vector<std::string>& lines)
{
    std::vector<TracedEvent> events;
    for (const auto& line : lines)
        if (eventOf(line) == "analytics") {
            const auto j = nlohmann::json::parse(line);
            events.push_back({j["status"].get<std::string>(), j["text"].get<std::string>()});
        }
    return events;
}

inline std::size_t countEvents(const std::vector<std::string>& lines, const std::string& event)
{
    std::size_t n = 0;
    for (const auto& line : lines) n += eventOf(line) == event;
    return n;
}

}  // namespace escort::test
