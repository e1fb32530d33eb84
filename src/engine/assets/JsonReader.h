#pragma once
// The game's JSON files (scenes, templates, sound recipes) read quickly. nlohmann's reader keeps
// every character it reads for its error messages, and reading the files was half the work of a
// headless run's start. The quick reader takes the plain JSON our files are written in (ASCII
// text, the simple escapes, numbers that fit) and gives exactly the value nlohmann gives; any
// text it is not sure of (a mistake, a letter beyond ASCII, a \u escape, nesting past a few
// hundred) it hands to nlohmann whole, so a file that is not JSON fails with nlohmann's message.

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace escort {

// What nlohmann::json::parse(text) gives, and throws what it throws.
nlohmann::json parseJson(std::string_view text);
// The same, with a discarded value in place of an exception, as nlohmann::json::parse(text,
// nullptr, false).
nlohmann::json parseJsonOrDiscard(std::string_view text);

// The quick reader alone: none for text it leaves to nlohmann. For the tests that hold it to
// nlohmann's values.
std::optional<nlohmann::json> readPlainJson(std::string_view text);

}  // namespace escort
