/*
 * Answers each request for a tap point with none.
 */
#include "engine/input/TapTargets.h"

#include "engine/core/Engine.h"

namespace escort {

std::optional<Vec2> tapPointOf(Engine&, std::string_view)
{
    return std::nullopt;
}

}  // namespace escort
