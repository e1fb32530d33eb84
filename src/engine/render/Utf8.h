#pragma once

#include <string_view>

namespace escort::render {

// Reads the code point at `text[at]` and moves `at` past it. Broken sequences read as U+FFFD
// one byte at a time, so a bad label shows a box instead of eating the rest of the text.
char32_t nextCodePoint(std::string_view text, std::size_t& at);

}  // namespace escort::render
