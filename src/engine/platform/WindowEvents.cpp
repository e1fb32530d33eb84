/*
 * Turns one SDL event into at most one engine event, with mouse and touch brought to the same
 * drawable pixels. translateEvent picks the case and the small helpers above it convert positions
 * and button numbers. The caller's PointerState carries what must last between events: the
 * window's sizes, which the caller keeps up to date, and the finger now acting as the pointer,
 * which is changed here.
 */
#include "engine/platform/WindowEvents.h"

#include <SDL2/SDL_touch.h>

namespace escort::platform {
namespace {

glm::vec2 fromWindow(int x, int y, const PointerState& pointer)
{
    // With a 540x960 window and a 1080x1920 drawable the scale is 2, so a click at (100, 50)
    // becomes (200, 100). The floor of 1 avoids dividing by zero when the window has no size.
    const glm::vec2 scale = glm::vec2(pointer.drawableSize) / glm::vec2(glm::max(pointer.windowSize, glm::ivec2(1)));
    return glm::vec2(static_cast<float>(x), static_cast<float>(y)) * scale;
}

// SDL gives finger positions as 0..1 across the window.
glm::vec2 fromTouch(float x, float y, const PointerState& pointer)
{
    // Already a fraction of the window, so the window size plays no part: (0.5, 0.25) on a
    // 1080x1920 drawable is (540, 480).
    return glm::vec2(x, y) * glm::vec2(pointer.drawableSize);
}

WindowEvent pointerEvent(WindowEventType type, glm::vec2 position, int button = 0)
{
    WindowEvent event;
    event.type = type;
    event.position = position;
    event.button = button;
    return event;
}

// SDL counts buttons from 1 (left); ours count from 0.
int ourButton(Uint8 sdlButton)
{
    // SDL numbers middle 2 and right 3, so subtracting 1 would swap them from the order used here.
    // Extra buttons do just lose 1: SDL's 4 becomes 3.
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return static_cast<int>(sdlButton) - 1;
    }
}

}  // namespace

std::optional<WindowEvent> translateEvent(const SDL_Event& event, PointerState& pointer)
{
    switch (event.type) {
    case SDL_QUIT:
        return WindowEvent{WindowEventType::Quit};
    case SDL_KEYDOWN:
        // Escape on a desktop, the back button on a phone: leave the game.
        if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
            return WindowEvent{WindowEventType::Quit};
        }
        // A held key repeats its key-down; only the first press counts, or the overlay would
        // flicker.
        if (event.key.keysym.sym == SDLK_F3 && event.key.repeat == 0) return WindowEvent{WindowEventType::OverlayKey};
        return std::nullopt;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            WindowEvent resized{WindowEventType::Resized};
            // The event's own data is in window units, so the size comes from the pointer state,
            // which the caller must have refreshed before this call.
            resized.size = pointer.drawableSize;
            return resized;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            return WindowEvent{WindowEventType::Hidden};
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            return WindowEvent{WindowEventType::Shown};
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return WindowEvent{WindowEventType::FocusLost};
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return WindowEvent{WindowEventType::FocusGained};
        default:
            return std::nullopt;
        }
    case SDL_APP_WILLENTERBACKGROUND:
        return WindowEvent{WindowEventType::Hidden};
    case SDL_APP_DIDENTERFOREGROUND:
        return WindowEvent{WindowEventType::Shown};
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL's mouse copy of a touch; the finger cases below report it, and taking both would
        // double each press.
        if (event.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
        return pointerEvent(
            event.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::PointerDown : WindowEventType::PointerUp,
            fromWindow(event.button.x, event.button.y, pointer), ourButton(event.button.button));
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
        return pointerEvent(WindowEventType::PointerMove, fromWindow(event.motion.x, event.motion.y, pointer));
    case SDL_FINGERDOWN:
        // One finger plays the pointer; a second finger while it is down is ignored.
        if (pointer.activeFinger != -1) return std::nullopt;
        pointer.activeFinger = event.tfinger.fingerId;
        return pointerEvent(WindowEventType::PointerDown, fromTouch(event.tfinger.x, event.tfinger.y, pointer));
    case SDL_FINGERMOTION:
        if (event.tfinger.fingerId != pointer.activeFinger) return std::nullopt;
        return pointerEvent(WindowEventType::PointerMove, fromTouch(event.tfinger.x, event.tfinger.y, pointer));
    case SDL_FINGERUP:
        if (event.tfinger.fingerId != pointer.activeFinger) return std::nullopt;
        // A second finger still down does not take over: its moves no longer match any id, and
        // only a new touch starts the pointer again.
        pointer.activeFinger = -1;
        return pointerEvent(WindowEventType::PointerUp, fromTouch(event.tfinger.x, event.tfinger.y, pointer));
    default:
        return std::nullopt;
    }
}

}  // namespace escort::platform
