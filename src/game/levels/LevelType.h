#pragma once
// The types of level the game has, each registered once by the folder that holds it, as a
// component registers itself (run/RunnerLevel.cpp, dome/DomeLevel.cpp): its scene, its own keys
// of the saved state, how the autoplay bot knows it on screen and plays it, and its part of a
// balance run. Headless play, the bot, the balance and the tools that print the saved state
// read them here; none of them names a level type.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace escort {

class Engine;

namespace bot {
class LevelSight;
class BalancePart;
}  // namespace bot

struct LevelType {
    // Its scene, assets/scenes/<scene>.json, by the name `--scene` gives it.
    std::string scene;
    // Where it stands among the level types: headless play and the balance take them in this
    // order.
    int order = 0;
    // Its own keys of the saved state, beyond those every level type shares (results/SavedKeys.h).
    std::vector<std::string_view> savedKeys;
    // Whether one of its levels is what the screen shows: how the bot tells the level types
    // apart, by what is drawn.
    bool (*onScreen)(const Engine& engine) = nullptr;
    // The bot's eyes and hand in one of its levels: what it sees there and where it steers.
    std::function<std::unique_ptr<bot::LevelSight>()> sight;
    // Its part of a balance run: what it plays, and its columns of the table, the CSV and the
    // chart.
    std::function<std::unique_ptr<bot::BalancePart>()> balance;
};

// For a namespace-scope `const bool registered = registerLevelType(...)`. A second
// registration of a scene takes its place.
bool registerLevelType(LevelType type);

// Every level type, in order.
const std::vector<LevelType>& levelTypes();
// None for a scene that is no level type's ("results").
const LevelType* levelTypeOf(std::string_view scene);
// The level type whose level the screen shows, the first in order that knows itself there; none
// on a screen of no level (the results scene, a scene still loading).
const LevelType* levelTypeOnScreen(const Engine& engine);
// Their scenes, as a reader lists them: "runner or dome".
std::string levelScenesInWords();

// For a namespace-scope `const bool registered = registerSavedKeys(...)` by a part of the game
// that keeps keys of the saved state and is no level type (the shop, on the start screen of
// every level type).
bool registerSavedKeys(std::vector<std::string_view> keys);

// The keys of the saved state in the order the tools print them: those every level type
// shares, then those of the other parts of the game, then each level type's own.
std::vector<std::string_view> savedKeys();

}  // namespace escort
