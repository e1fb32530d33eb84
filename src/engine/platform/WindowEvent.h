#pragma once
// What the window tells the engine, as plain data. A finger on a phone reads exactly like the
// mouse pointer: one pointer, button 0.

#include <cstdint>
#include <glm/glm.hpp>

namespace escort::platform {

// Hidden and Shown: the window went out of the player's sight (minimized, hidden; on a phone,
// the app sent to the background) and came back. FocusLost and FocusGained: another window
// took the keyboard and mouse, and gave them back. OverlayKey: F3, the debug overlay on or off.
enum class WindowEventType : std::uint8_t {
    PointerDown,
    PointerUp,
    PointerMove,
    Resized,
    Quit,
    Hidden,
    Shown,
    FocusLost,
    FocusGained,
    OverlayKey
};

struct WindowEvent {
    WindowEventType type = WindowEventType::Quit;
    glm::vec2 position{0.0f};  // pointer events: drawable pixels, origin top-left, y down
    glm::ivec2 size{0};  // Resized: the new drawable size in pixels
    int button = 0;  // pointer down/up: 0 is the primary button or the finger
};

}  // namespace escort::platform
