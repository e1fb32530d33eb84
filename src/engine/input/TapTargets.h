#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "engine/core/Math.h"

namespace escort {

class Engine;

// Where on screen (pixels) a finger must press to tap the named object: the centre of its UI
// button or of its tap box as the main camera sees it. None when nothing of that name can be
// tapped now.
std::optional<Vec2> tapPointOf(Engine& engine, std::string_view name);

// The tap points of several names, each as tapPointOf gives it, found among the objects of those
// names the engine keeps a list of (ObjectIndex.h): for a caller that asks after a handful of
// controls every frame, in scenes of thousands of objects. `points` has a place for each of
// `names`.
void tapPointsOf(Engine& engine, std::span<const std::string_view> names, std::span<std::optional<Vec2>> points);

}  // namespace escort
