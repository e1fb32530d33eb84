#pragma once

#include <string_view>

namespace escort {

// The runner's own keys of the saved state, each spelt once: its level number and its place in
// the cycle of ten layouts. Only the hero (a first run) and the end gate (a completion) write
// them; those all level types share are in results/SavedKeys.h.
inline constexpr std::string_view kRunnerLevelKey = "levelScore";
inline constexpr std::string_view kRunnerCycleKey = "levelNumScore";

}  // namespace escort
