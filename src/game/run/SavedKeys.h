#pragma once

#include <array>

namespace escort {

// The six keys of the saved state, in the order the tools print them: the money, the level
// counter of the rewards taken, the vibration and sound switches, and the runner's level
// number and place in its cycle of ten layouts.
inline constexpr std::array<const char*, 6> kSavedKeys{
    "money", "level", "vibro", "sound", "levelScore", "levelNumScore"};

}  // namespace escort
