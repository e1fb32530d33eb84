#pragma once
// The game in a window: a portrait window that can be resized, the mouse or a finger as the
// pointer, frames paced by vsync, the saved state in the player's data folder. The scene
// reloads itself at each level's end, as the game asks, and the next level begins. Each frame
// reaches the game as a PlayedFrame (FramePlay.h), the one form a recording keeps and a replay
// gives back, so that a play recorded here replays headless exactly.

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/Recording.h"
#include "engine/input/InputScript.h"
#include "engine/input/Pointer.h"
#include "engine/platform/WindowEvent.h"

namespace escort {

struct WindowedPlayOptions {
    std::string title;  // of the window
    std::string scene;  // a name under assets/scenes/, or a path
    std::filesystem::path data;  // the save folder
    glm::ivec2 windowSize{450, 800};  // window units, 9:16
    std::uint64_t seed = 1;
    std::optional<double> quitAfter;  // seconds; for smoke tests of the window itself
    // For tests and tools: a finger script played into the window as real mouse events, and
    // frames of a fixed length instead of the wall clock's, so a run repeats exactly.
    std::vector<InputEvent> input;
    std::optional<int> fixedFps;
    std::ostream* trace = nullptr;  // JSON lines as for `escort sim`; none when null
    std::string traceName;  // the trace's file, as its errors name it
    std::vector<std::string> watch;  // objects whose positions go to the trace after each frame
    bool mute = false;  // no sound device at all; the trace still tells what would be heard
    // Each play is recorded into the data folder's recordings/ (RecordingFolder.h), to be
    // played again by `escort replay`.
    bool record = true;
    // Scene and template files saved while it plays are checked and the level loads again from
    // them (LiveEdits.h): `escort play --watch`.
    bool watchAssets = false;
    std::filesystem::path assets;  // empty: the game's own
    // Plays this recording instead of the player's finger and the clock: `escort replay
    // --window`. Its seed, screen and saved state, in memory; nothing is recorded.
    const Recording* replay = nullptr;
    std::optional<double> replayUntil;  // seconds of the recording; none: all of it
};

// Whether this session has a display to open a window on: an X or Wayland display, or a video
// driver named in SDL_VIDEODRIVER.
bool displayAvailable();

// Plays until the window is closed (or Escape, or the phone's back button). Returns the exit
// code. Throws platform::GraphicsUnavailable when no window can be opened, before anything ran,
// and TraceNotWritten when the trace cannot be written.
int playInWindow(const WindowedPlayOptions& options);

}  // namespace escort
