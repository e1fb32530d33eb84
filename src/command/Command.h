#pragma once

// The `escort` program's commands, one file each: every command adds itself and its options to
// the command line, and runs when it is the one chosen.
#include <memory>
#include <vector>

#include <CLI/CLI.hpp>

namespace escort::command {

// A command keeps the values of its options itself, so it stays where it was made.
class Command {
public:
    explicit Command(CLI::App* subcommand) : subcommand_(subcommand) { }
    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    bool chosen() const { return subcommand_->parsed(); }
    // The exit code: 0 when all went well.
    virtual int run() = 0;

protected:
    CLI::App& options() const { return *subcommand_; }

private:
    CLI::App* subcommand_;
};

// Each command's maker, in its own file.
std::unique_ptr<Command> addSim(CLI::App& app);
std::unique_ptr<Command> addShot(CLI::App& app);
std::unique_ptr<Command> addBalance(CLI::App& app);
std::unique_ptr<Command> addCheck(CLI::App& app);
std::unique_ptr<Command> addStore(CLI::App& app);
std::unique_ptr<Command> addAnalytics(CLI::App& app);
std::unique_ptr<Command> addPlay(CLI::App& app);
std::unique_ptr<Command> addReplay(CLI::App& app);

// Every command, in the order `escort --help` lists them.
std::vector<std::unique_ptr<Command>> addCommands(CLI::App& app);

// Runs the command chosen; what it could not do is said in one line on standard error, and
// the exit code tells of what kind it was: 1 something it was to write could not be written (a
// trace, a frame, a table), 2 a bad command line, file, script or value, 3 no way to draw.
int runChosen(const std::vector<std::unique_ptr<Command>>& commands);

}  // namespace escort::command
