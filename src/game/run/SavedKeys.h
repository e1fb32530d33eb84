#pragma once

#include <array>
#include <string_view>

#include "results/SavedKeys.h"

namespace escort {

// The runner's own keys of the saved state: its level number and its place in the cycle of ten
// layouts. Only the hero (a first run) and the end gate (a completion) write them.
inline constexpr std::string_view kRunnerLevelKey = "levelScore";
inline constexpr std::string_view kRunnerCycleKey = "levelNumScore";

// All the keys, in the order the tools print them.
inline constexpr std::array<std::string_view, 6> kSavedKeys{
    kMoneyKey, kLevelKey, kVibroKey, kSoundKey, kRunnerLevelKey, kRunnerCycleKey};

}  // namespace escort
