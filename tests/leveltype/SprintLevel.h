#pragma once

#include <string>

namespace escort::sprint {

// Where the sprint's scene is: beside this file, in its own data, as a scene of the game's
// stands under assets/scenes/.
std::string sprintScene();

// The lane the bot steers the sprinter into.
inline constexpr float kLane = 1.5f;

}  // namespace escort::sprint
