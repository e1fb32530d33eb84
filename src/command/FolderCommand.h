#pragma once

#include <filesystem>
#include <string>

#include "command/Command.h"
#include "engine/store/SaveFile.h"

namespace escort::command {

// A command that looks into a data folder, without changing anything: its one option is the
// folder.
class FolderCommand : public Command {
public:
    FolderCommand(CLI::App& app, const char* name, const char* description)
        : Command(app.add_subcommand(name, description))
    {
        options().add_option("--data", data_, "Save folder (default: the per-user data folder)");
    }

protected:
    std::filesystem::path folder() const { return data_.empty() ? defaultDataFolder() : std::filesystem::path(data_); }

private:
    std::string data_;
};

}  // namespace escort::command
