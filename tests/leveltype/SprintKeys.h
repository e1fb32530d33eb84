#pragma once

#include <string_view>

namespace escort::sprint {

// The sprint's own key of the saved state, spelt once: how many sprints have been set going.
inline constexpr std::string_view kSprintsKey = "sprints";

}  // namespace escort::sprint
