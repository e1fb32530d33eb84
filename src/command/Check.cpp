// `escort check`: every scene and template file loaded, nothing run.
#include <iostream>
#include <memory>

#include "command/Command.h"
#include "engine/app/AssetCheck.h"
#include "engine/app/AssetsFolder.h"

namespace escort::command {

namespace {

namespace fs = std::filesystem;

class Check final : public Command {
public:
    explicit Check(CLI::App& app)
        : Command(app.add_subcommand("check", "Load every scene and template file without running anything"))
    {
        options().add_option("paths", paths_, "Files or folders (default: all of assets/)");
    }

    int run() override
    {
        const fs::path assets = gameAssetsFolder();
        std::vector<fs::path> paths(paths_.begin(), paths_.end());
        // The assets folder becomes the single path when none was given. It is passed to
        // checkAssets as its second argument in either case.
        if (paths.empty()) paths.push_back(assets);
        // Anything but 0 is folded to 1: an exit status keeps eight bits on POSIX, so 256 passed
        // straight on would read as success.
        return checkAssets(paths, assets, std::cout, std::cerr) == 0 ? 0 : 1;
    }

private:
    std::vector<std::string> paths_;
};

}  // namespace

std::unique_ptr<Command> addCheck(CLI::App& app)
{
    return std::make_unique<Check>(app);
}

}  // namespace escort::command
