/*
 * Turns a text stream of JSON lines into a list of InputEvent ordered by time. Each line is
 * checked in full before its event is kept, and the first bad one throws InputScriptError, so a
 * caller gets a whole script or none. loadInputScript only opens the file and hands the stream on,
 * with the path as the name shown in errors.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

namespace escort {

namespace {

Vec2 readPoint(const nlohmann::json& value, const std::string& where)
{
    // The size is tested before the elements are indexed, so a short array gives this error rather
    // than a bad access.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        throw InputScriptError(where + ": expected a screen point [x, y]");
    const double x = value[0].get<double>(), y = value[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > 1e6 || std::abs(y) > 1e6)
        throw InputScriptError(where + ": the point is outside any screen");
    return {static_cast<float>(x), static_cast<float>(y)};
}

}  // namespace

std::vector<InputEvent> parseInputScript(std::istream& in, const std::string& displayName)
{
    std::vector<InputEvent> events;
    std::string text;
    int lineNumber = 0;
    while (std::getline(in, text)) {
        ++lineNumber;
        const auto first = text.find_first_not_of(" \t\r");
        // Counting '\r' as blank lets empty lines of a CRLF file pass, and a '#' may be indented.
        if (first == std::string::npos || text[first] == '#') continue;
        const std::string where = displayName + ":" + std::to_string(lineNumber);
        nlohmann::json line;
        try {
            line = nlohmann::json::parse(text);
        } catch (const nlohmann::json::exception&) {
            throw InputScriptError(where + ": not a JSON object");
        }
        if (!line.is_object()) throw InputScriptError(where + ": not a JSON object");
        if (!line.contains("t") || !line["t"].is_number())
            throw InputScriptError(where + ": every line needs a time \"t\" in seconds");
        InputEvent event;
        event.line = lineNumber;
        event.time = line["t"].get<double>();
        if (!std::isfinite(event.time) || event.time < 0 || event.time > 1e6)
            throw InputScriptError(where + ": the time must be from 0 to 1000000 seconds");
        int actions = 0;
        for (const auto& [key, value] : line.items()) {
            if (key == "t") continue;
            ++actions;
            if (key == "press") {
                event.kind = InputEvent::Kind::Press;
                event.position = readPoint(value, where);
            } else if (key == "move") {
                event.kind = InputEvent::Kind::Move;
                event.position = readPoint(value, where);
            } else if (key == "release") {
                // Only the boolean true passes: false, 1 and "true" are all refused.
                if (value != true) throw InputScriptError(where + ": write \"release\": true");
                event.kind = InputEvent::Kind::Release;
            } else if (key == "tap") {
                if (!value.is_string() || value.get<std::string>().empty())
                    throw InputScriptError(where + ": \"tap\" names an object");
                event.kind = InputEvent::Kind::Tap;
                event.target = value.get<std::string>();
            } else {
                throw InputScriptError(where + ": unknown action \"" + key + "\" (press, move, release or tap)");
            }
        }
        // Catches none as well as several: {"t": 1} counts 0, and a line with both "press" and
        // "release" counts 2.
        if (actions != 1) throw InputScriptError(where + ": each line holds exactly one action");
        events.push_back(std::move(event));
    }
    // Lines may be written out of order. Stability matters for equal times: a press and then a
    // release both at 1.0 must stay in that order.
    std::stable_sort(
        events.begin(), events.end(), [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    return events;
}

std::vector<InputEvent> loadInputScript(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in) throw InputScriptError(file.string() + ": cannot open the input script");
    return parseInputScript(in, file.string());
}

}  // namespace escort
