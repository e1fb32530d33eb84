#pragma once

#include <filesystem>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace escort {

// A scripted finger for headless runs: JSON lines, each with a time in seconds since the run
// began and one action (docs/input-script.md):
//   {"t": 0.5, "tap": "Start"}        press and release on the named object's button or tap box
//   {"t": 1.0, "press": [540, 1500]}  button 0 goes down at a screen pixel
//   {"t": 1.1, "move": [600, 1500]}   the pointer moves (held or not)
//   {"t": 2.0, "release": true}       button 0 goes up
// Blank lines and lines starting with '#' are skipped.
struct InputEvent {
    enum class Kind { Press, Move, Release, Tap };
    double time = 0.0;
    Kind kind = Kind::Press;
    Vec2 position{0.0f};
    std::string target;  // of a tap
    int line = 0;
};

class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Events sorted by time (stable for equal times). Throws InputScriptError naming the line.
std::vector<InputEvent> parseInputScript(std::istream& in, const std::string& displayName);
std::vector<InputEvent> loadInputScript(const std::filesystem::path& file);

}  // namespace escort
