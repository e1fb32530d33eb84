#pragma once
// A balance report as a picture, drawn by the game's own renderer, for designers who would
// rather look than read: the key, then each level type's panels in turn (the runner's win
// rates and guards, where the dome runs ended).

#include <glm/glm.hpp>
#include <string>

#include "bot/Balance.h"
#include "engine/render/DrawList.h"

namespace escort::bot {

// The chart as a draw list of one canvas, laid out for a picture of `size` pixels.
render::DrawList balanceChart(const BalanceReport& report, glm::ivec2 size);

// Draws the chart offscreen and writes it as a PNG. False when the file cannot be written;
// throws platform::GraphicsUnavailable when this machine cannot draw at all.
bool saveBalanceChart(const BalanceReport& report, const std::string& path, glm::ivec2 size = {1600, 1000});

}  // namespace escort::bot
