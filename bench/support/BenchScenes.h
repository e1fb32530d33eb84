#pragma once

// Scenes for moments the game's own scenes never reach by themselves, written as a change to one
// of them: a bench scene under bench/scenes names a base scene of the game, root objects to take
// out, objects whose children it replaces and objects it adds. Everything else is the game's.
#include <filesystem>
#include <string>

namespace escort::bench {

// The bench scene `name` (bench/scenes/NAME.json) made into a scene file beside the build;
// returns its path. Throws std::runtime_error naming the file and what is wrong.
std::filesystem::path composeScene(const std::string& name);

// A scene file of the game itself, by name.
std::filesystem::path gameScene(const std::string& name);

// The dome level with `towers` more towers standing beside the road, in columns 20 to 38 units
// out on either side and rows 12 apart along it: never reached, they stand there as the level
// plays, their bazookas firing down their own columns. Written beside the build; returns its
// path.
std::filesystem::path domeWithTowersBeside(int towers);

}  // namespace escort::bench
