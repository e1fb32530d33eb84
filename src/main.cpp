// The `escort` command: play, simulate headless, check the assets, look into the saved state.
// Each command is in its own file under command/.
#include <CLI/CLI.hpp>

#include "command/Command.h"

int main(int argc, char** argv)
{
    CLI::App app{"escort: a one-finger 3D action game. Run a command; `escort play` plays."};
    app.require_subcommand(1);
    const auto commands = escort::command::addCommands(app);
    CLI11_PARSE(app, argc, argv);
    return escort::command::runChosen(commands);
}
