// Input from SDL as the engine sees it: one pointer in drawable pixels, from mouse or finger.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/WindowEvents.h"

namespace escort::platform {
namespace {

// Feeds hand-built SDL events to translateEvent and checks the optional engine event that comes
// back; an empty result means the engine hears nothing of that event. The helpers fill in only the
// fields a test cares about, and retina() gives the window and drawable sizes that positions are
// scaled by. The PointerState is passed to each call and carries over from one to the next, so
// within a test the order of events can matter, above all for fingers.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0)
{
    SDL_Event event{};
    event.type = type;
    event.button.x = x;
    event.button.y = y;
    event.button.button = button;
    event.button.which = which;
    return event;
}

// Here x and y run from 0 to 1 across the window, where mouseButton takes window units; the id is
// what tells one finger from another.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y)
{
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// A high-DPI window: 540 x 960 window units over a 1080 x 1920 drawable.
PointerState retina()
{
    PointerState state;
    // Both sides grow by the same factor, 1080 / 540 = 1920 / 960 = 2, so a mouse position simply
    // doubles and the expected values are exact as floats.
    state.windowSize = {540, 960};
    state.drawableSize = {1080, 1920};
    return state;
}

TEST(WindowEvents, MousePositionsComeInDrawablePixels)
{
    PointerState pointer = retina();
    const auto down = translateEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), pointer);
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->type, WindowEventType::PointerDown);
    EXPECT_EQ(down->position, glm::vec2(200, 400));
    EXPECT_EQ(down->button, 0);

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 270;
    motion.motion.y = 480;
    // The middle of the window, (270, 480), must come out as the middle of the drawable, (540,
    // 960).
    const auto move = translateEvent(motion, pointer);
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(move->type, WindowEventType::PointerMove);
    EXPECT_EQ(move->position, glm::vec2(540, 960));

    // SDL numbers the buttons left 1, middle 2, right 3, while the engine's are 0 for left and 1
    // for right, so taking one off SDL's number would give 2 here and fail.
    const auto right = translateEvent(mouseButton(SDL_MOUSEBUTTONUP, 0, 0, SDL_BUTTON_RIGHT), pointer);
    ASSERT_TRUE(right.has_value());
    EXPECT_EQ(right->type, WindowEventType::PointerUp);
    EXPECT_EQ(right->button, 1);
}

TEST(WindowEvents, MouseEventsSdlMakesFromTouchesAreDropped)
{
    PointerState pointer = retina();
    // SDL marks a mouse event it made from a touch with this id. The finger event arrives as well,
    // so letting both through would report one touch twice.
    EXPECT_FALSE(translateEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), pointer));
}

TEST(WindowEvents, TheFirstFingerPlaysThePointerUntilItLifts)
{
    PointerState pointer = retina();
    // The type is compared only for a reported step, so the dropped ones leave it as {}.
    struct Step {
        SDL_Event event;
        bool reported;
        WindowEventType type;
    };
    // Finger 7 takes the pointer, so the press, move and lift of finger 8 are all dropped, and
    // that lift must not free the pointer. Only when 7 lifts can 8 take it with a new press.
    const std::vector<Step> steps{
        {finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), true, WindowEventType::PointerDown},
        {finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), false, {}},  // a second finger
        {finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), false, {}},
        {finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), true, WindowEventType::PointerMove},
        {finger(SDL_FINGERUP, 8, 0.2f, 0.2f), false, {}},
        {finger(SDL_FINGERUP, 7, 0.5f, 0.5f), true, WindowEventType::PointerUp},
        {finger(SDL_FINGERDOWN, 8, 0.25f, 1.0f), true, WindowEventType::PointerDown},  // free again
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto ours = translateEvent(steps[i].event, pointer);
        // Stops at the first mismatch, because each later step depends on which finger the state
        // holds by then.
        ASSERT_EQ(ours.has_value(), steps[i].reported) << "step " << i;
        if (ours) {
            EXPECT_EQ(ours->type, steps[i].type) << "step " << i;
            // A finger counts as the left mouse button, so game code need not tell the two apart.
            EXPECT_EQ(ours->button, 0) << "step " << i;
            // Finger positions are fractions of the window; ours are drawable pixels.
            EXPECT_EQ(ours->position, glm::vec2(steps[i].event.tfinger.x * 1080, steps[i].event.tfinger.y * 1920));
        }
    }
}

TEST(WindowEvents, QuitAndResizeComeThroughOtherWindowEventsDoNot)
{
    PointerState pointer = retina();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(translateEvent(quit, pointer)->type, WindowEventType::Quit);

    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // The new size is put in the state and not in the SDL event, whose own size fields are never
    // filled in. The reported size must come from the state, so whoever translates a resize has to
    // update drawableSize first.
    pointer.drawableSize = {720, 1280};
    const auto event = translateEvent(resized, pointer);
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->type, WindowEventType::Resized);
    EXPECT_EQ(event->size, glm::ivec2(720, 1280));

    SDL_Event moved{};
    moved.type = SDL_WINDOWEVENT;
    moved.window.event = SDL_WINDOWEVENT_MOVED;  // focus and sight are told: see below
    EXPECT_FALSE(translateEvent(moved, pointer).has_value());
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_a;
    EXPECT_FALSE(translateEvent(key, pointer).has_value());
}

TEST(WindowEvents, EscapeOrThePhonesBackButtonLeavesTheGame)
{
    PointerState pointer = retina();
    // SDL reports the Android back button as the key SDLK_AC_BACK; both keys give the same Quit as
    // closing the window.
    for (const SDL_Keycode leave : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = leave;
        const auto event = translateEvent(key, pointer);
        ASSERT_TRUE(event.has_value());
        EXPECT_EQ(event->type, WindowEventType::Quit);
    }
}

TEST(WindowEvents, F3TurnsTheOverlayOnOrOffOncePerPressNotPerRepeat)
{
    PointerState pointer = retina();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F3;
    const auto pressed = translateEvent(key, pointer);
    ASSERT_TRUE(pressed.has_value());
    EXPECT_EQ(pressed->type, WindowEventType::OverlayKey);
    key.key.repeat = 1;  // held down: the desktop repeats it
    EXPECT_FALSE(translateEvent(key, pointer).has_value());
    // The repeat count goes back to 0 so that the event can be dropped only for being a release,
    // not for being a repeat.
    key.type = SDL_KEYUP;
    key.key.repeat = 0;
    EXPECT_FALSE(translateEvent(key, pointer).has_value());
}

TEST(WindowEvents, TheWindowGoingOutOfSightOrFocusAndComingBackAreTold)
{
    struct Case {
        Uint32 type;
        Uint8 windowEvent;
        WindowEventType expected;
    };
    // Minimized and hidden both count as Hidden, restored and shown both as Shown; losing focus is
    // told apart from these, since a window without focus may still be in sight.
    const Case cases[] = {
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, WindowEventType::Hidden},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, WindowEventType::Hidden},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, WindowEventType::Shown},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN, WindowEventType::Shown},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, WindowEventType::FocusLost},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, WindowEventType::FocusGained},
        {SDL_APP_WILLENTERBACKGROUND, 0, WindowEventType::Hidden},  // a phone's app sent away
        {SDL_APP_DIDENTERFOREGROUND, 0, WindowEventType::Shown},
    };
    PointerState pointer = retina();
    for (const Case& c : cases) {
        SDL_Event event{};
        event.type = c.type;
        // Set for the two SDL_APP_ rows too, where it is 0: those are no window events, and their
        // type alone must decide.
        event.window.event = c.windowEvent;
        const auto ours = translateEvent(event, pointer);
        // The rows have no names, so the message prints both numbers; the Uint8 is cast to int
        // because a stream would otherwise write it as a character.
        ASSERT_TRUE(ours.has_value()) << c.type << " " << int(c.windowEvent);
        EXPECT_EQ(ours->type, c.expected) << c.type << " " << int(c.windowEvent);
    }
}

}  // namespace
}  // namespace escort::platform
