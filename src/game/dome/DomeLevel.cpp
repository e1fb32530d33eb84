// The dome level type: its scene, how the bot plays it (it sees the pickups and coins ahead and
// steers to sweep up the most) and its part of a balance run. It keeps no key of the saved
// state of its own: the level number it shows is the shared "level".
#include "bot/DomePlanner.h"
#include "bot/PlannedSight.h"
#include "dome/DomeBalance.h"
#include "levels/LevelType.h"

namespace escort {

namespace {

using DomeSight =
    bot::PlannedSight<bot::DomeView, &bot::Sight::glanceAtDome, &bot::Sight::describeDome, &bot::planDome>;

const bool registered = registerLevelType({
    .scene = "dome",
    .order = 2,
    .savedKeys = {},
    .onScreen = &bot::Sight::domeOnScreen,
    .sight = [] { return std::make_unique<DomeSight>(); },
    .balance = [] { return std::make_unique<DomeBalance>(); },
});

}  // namespace

}  // namespace escort
