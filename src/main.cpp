// The `escort` command: play, simulate headless, check the assets, look into the saved state.
// Each command is in its own file under command/.
#include <CLI/CLI.hpp>

#include "command/Command.h"
#include "command/CommandLine.h"

int main(int argc, char** argv)
{
    CLI::App app{"escort: a one-finger 3D action game. Run a command; `escort play` plays."};
    app.require_subcommand(1);
    app.set_version_flag("--version", escort::command::versionLine(), "Print the version and the commit built");
    const auto commands = escort::command::addCommands(app);
    return escort::command::runCommandLine(app, commands, argc, argv);
}
