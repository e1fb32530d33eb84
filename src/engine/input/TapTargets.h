#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace escort {

class Engine;

// Where on screen (pixels) a finger must press to tap the named object: the centre of its UI
// button or of its tap box as the main camera sees it. None when nothing of that name can be
// tapped now.
std::optional<Vec2> tapPointOf(Engine& engine, std::string_view name);

}  // namespace escort
