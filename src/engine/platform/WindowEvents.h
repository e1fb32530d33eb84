#pragma once

#include <SDL2/SDL_events.h>

#include <optional>

#include "engine/platform/WindowEvent.h"

namespace escort::platform {

// Where the window stands, for turning SDL's window coordinates into drawable pixels (they
// differ on high-DPI screens) and tracking which finger plays the pointer.
struct PointerState {
    glm::ivec2 windowSize{1};
    glm::ivec2 drawableSize{1};
    std::int64_t activeFinger = -1;  // -1: no finger is down
};

// One SDL event as ours, or nothing for events the engine does not consume. Touches that SDL
// also reports as synthetic mouse events are taken from the touch side only.
std::optional<WindowEvent> translateEvent(const SDL_Event& event, PointerState& pointer);

}  // namespace escort::platform
