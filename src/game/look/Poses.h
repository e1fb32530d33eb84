#pragma once
// How the people of the game stand, run, dance, swing the bat and fall, by the animator states
// the game triggers: "egle" runs, "dance" dances, "bita" swings the bat, "dead" is a ready stance
// that falls while its fall rule holds (the game's own, results/LevelLost.cpp: a lost level);
// any other state (the animator's starting "idle") stands at ease. Standing states walk, then
// run, as the figure moves over the ground.
// Registered with the drawing's pose table (render/PoseTable.h).

namespace escort::look {

// Seconds a figure takes to fall once its level is lost.
inline constexpr float fallSeconds = 0.45f;

}  // namespace escort::look
