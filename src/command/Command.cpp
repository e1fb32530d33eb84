/*
 * Makes the list of commands and runs the chosen one, turning what it throws into a line on
 * standard error and an exit code. The command line must be parsed between the two calls, because
 * chosen() asks the subcommand whether it was parsed.
 */
#include "command/Command.h"

#include <iostream>

#include "engine/assets/LoadError.h"
#include "engine/core/Trace.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Window.h"

namespace escort::command {

std::vector<std::unique_ptr<Command>> addCommands(CLI::App& app)
{
    std::vector<std::unique_ptr<Command>> commands;
    for (auto add : {addSim, addShot, addBalance, addCheck, addStore, addAnalytics, addPlay, addReplay})
        commands.push_back(add(app));
    return commands;
}

int runChosen(const std::vector<std::unique_ptr<Command>>& commands)
{
    try {
        for (const auto& command : commands)
            if (command->chosen()) return command->run();
    } catch (const LoadError& e) {
        std::cerr << "escort: " << e.what() << "\n";
        return 2;
    } catch (const InputScriptError& e) {
        std::cerr << "escort: " << e.what() << "\n";
        return 2;
    } catch (const TraceNotWritten& e) {
        std::cerr << "escort: " << e.what() << "\n";
        return 1;
    } catch (const platform::GraphicsUnavailable& e) {
        std::cerr << "escort: cannot draw frames on this machine: " << e.what() << "\n";
        // Handlers are tried from the top, so the general one below must stay last or it would
        // take the exceptions derived from it.
        return 3;
    } catch (const std::exception& e) {
        std::cerr << "escort: " << e.what() << "\n";
        return 2;
    }
    // Reached when no command was chosen, which counts as success.
    return 0;
}

}  // namespace escort::command
