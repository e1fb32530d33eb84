/*
 * Keeps one map from names to makers; a name registered twice keeps the later maker.
 */
#include "engine/app/Pilot.h"

#include <map>

namespace escort {

namespace {

std::map<std::string, PilotMaker, std::less<>>& pilots()
{
    // Made on first use, so pilots registering before main need no order among their source files.
    static std::map<std::string, PilotMaker, std::less<>> registry;
    return registry;
}

}  // namespace

bool registerPilot(const std::string& name, PilotMaker make)
{
    pilots()[name] = std::move(make);
    return true;
}

std::unique_ptr<Pilot> makePilot(std::string_view scene, const std::string& name)
{
    const auto found = pilots().find(name);
    if (found == pilots().end()) return nullptr;
    return found->second(scene);
}

}  // namespace escort
