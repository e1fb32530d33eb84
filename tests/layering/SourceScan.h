#pragma once

// What a C++ file names, read as the compiler would see its words: the string literals of its
// code (not of its comments), and the files its #include lines name.
#include <string>
#include <string_view>
#include <vector>

namespace escort::test {

struct Literal {
    int line = 0;
    std::string text;  // as written between the quotes, escapes left as they are
};

struct SourceNames {
    std::vector<Literal> literals;  // outside #include lines
    std::vector<Literal> includes;  // #include "..." and <...>
};

SourceNames namesIn(std::string_view source);

}  // namespace escort::test
