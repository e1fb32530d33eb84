#pragma once

// A finished run's trace as JSON lines: what `escort sim --trace -` printed, its summary lines
// left out, and the lines of one event or the values one saved key was written with.
#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace escort::test {

inline std::vector<nlohmann::json> traceLines(const std::string& output)
{
    std::vector<nlohmann::json> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.front() == '{') lines.push_back(nlohmann::json::parse(line));
    return lines;
}

inline std::vector<nlohmann::json> only(const std::vector<nlohmann::json>& lines, const std::string& event)
{
    std::vector<nlohmann::json> found;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
        [&](const nlohmann::json& l) { return l["event"] == event; });
    return found;
}

inline std::vector<int> writesOf(const std::vector<nlohmann::json>& lines, const std::string& key)
{
    std::vector<int> values;
    for (const nlohmann::json& l : only(lines, "store"))
        if (l["key"] == key) values.push_back(l["value"].get<int>());
    return values;
}

}  // namespace escort::test
