#pragma once

// Text for a failure message folded to fit the suite's 120 columns: whatever the game said, a
// failing test's output stays as wide as the rest.
#include <string>

namespace escort::test {

inline std::string inColumns(const std::string& text, std::size_t width = 100)
{
    std::string folded;
    std::size_t column = 0;
    for (const char c : text) {
        if (c == '\n') {
            column = 0;
        } else if (column == width) {
            folded += "\n    ";
            column = 4;
        }
        folded += c;
        if (c != '\n') ++column;
    }
    return folded;
}

}  // namespace escort::test
