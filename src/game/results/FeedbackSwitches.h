#pragma once

namespace escort {

class Engine;

// The two switches of the settings panel made real: the saved "sound" switches the engine's
// audio on or off, the music with it, and "vibro" its pulses. Read as each scene is created,
// once the defaults are in place, and again each time a switch stores a new setting. Nothing
// else in the game reads either key.
void followFeedbackSwitches(Engine& engine);

}  // namespace escort
