#pragma once

#include <array>
#include <string_view>

namespace escort {

// The keys of the saved state that every level type shares, each spelt once: every reader and
// writer names one of these, so a misspelt key does not build. The result facade writes their
// first values (EASY).
//
// The money saved, and the level counter of the rewards taken: the dome shows it, continue
// raises it, whichever level type it is pressed in.
inline constexpr std::string_view kMoneyKey = "money";
inline constexpr std::string_view kLevelKey = "level";
// The settings panel's switches: 1 on, 0 off.
inline constexpr std::string_view kVibroKey = "vibro";
inline constexpr std::string_view kSoundKey = "sound";

// The shared keys, in the order the tools print them; each level type's own follow
// (levels/LevelType.h).
inline constexpr std::array<std::string_view, 4> kSharedKeys{kMoneyKey, kLevelKey, kVibroKey, kSoundKey};

}  // namespace escort
