#pragma once

// Checks of command-line values that CLI11 lets through: "nan" in a range (a run of nan
// seconds never ends), and "-1" or thirty digits read into an unsigned seed as 2^64 - 1 without
// a word.
#include <cstdint>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/core/Math.h"

namespace escort::command {

CLI::Validator finiteNumber();
// A finite number from `low` to `high`.
CLI::Validator finiteBetween(double low, double high);
CLI::Validator wholeSeed();
// A file the command reads to its end: a device or a pipe (/dev/zero, /dev/stdin) is refused
// before it is read, since it may never end. `kind` says what the file should be.
CLI::Validator regularFile(const std::string& name, const std::string& kind);
// An input script: a file of JSON lines.
CLI::Validator inputScriptFile();
// A recorded play.
CLI::Validator recordingFile();

// The seed of the random generator, with its check, for every command that takes one.
CLI::Option* addSeedOption(CLI::App& command, std::uint64_t& seed, const std::string& description);
CLI::Option* addSeedOption(CLI::App& command, std::optional<std::uint64_t>& seed, const std::string& description);

// "1080x1920": WIDTHxHEIGHT in pixels, each from 16 to 16384.
Vec2 parseScreen(const std::string& text);

}  // namespace escort::command
