#pragma once

#include <filesystem>
#include <stdexcept>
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
    // The folder to look into; a file in its place is a mistake on the command line, said as
    // one (std::invalid_argument), not an empty save.
    std::filesystem::path folder() const
    {
        const std::filesystem::path folder = data_.empty() ? defaultDataFolder() : std::filesystem::path(data_);
        std::error_code ec;
        if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec))
            throw std::invalid_argument(folder.string() + " is not a folder: --data names the folder of the save");
        return folder;
    }

private:
    std::string data_;
};

}  // namespace escort::command
