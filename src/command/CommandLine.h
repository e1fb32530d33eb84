#pragma once

// The command line before a command runs: which command was asked for, the nearest one to a
// misspelt word, the version, and one line for whatever the options got wrong.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "command/Command.h"

namespace escort::command {

// "escort 0.1.0 (commit 1a2b3c4d5e6f)"
std::string versionLine();

// The command a misspelt word most likely meant: one it begins, or one a couple of letters
// away; none when nothing is that near.
std::optional<std::string> nearestCommand(const std::string& word, const std::vector<std::string>& commands);

// Reads the command line into the commands and runs the one chosen. A command line that does
// not read is one line on standard error and exit code 2 (Command.h has the others).
int runCommandLine(CLI::App& app, const std::vector<std::unique_ptr<Command>>& commands, int argc, char** argv);

}  // namespace escort::command
