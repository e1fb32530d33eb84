#pragma once

#include <cstddef>
#include <cstdint>

namespace escort::render {

// The parts of a figure's body, each posed as one and carried away one by one by a ragdoll.
enum class FigurePart : std::uint8_t { Body, Head, ArmLeft, ArmRight, LegLeft, LegRight };
inline constexpr std::size_t figurePartCount = 6;

}  // namespace escort::render
