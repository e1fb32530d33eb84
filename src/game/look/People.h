#pragma once
// The people of the game, as the scene names them on a SkinnedMeshRenderer: "hero", "guard",
// "thug", "shooter", "stickman", and the hero and the guard in the shop's hats ("hero_cap",
// "hero_tophat", "guard_beret", "guard_helmet": look/Hats.h); any other name draws a stickman.
// Their numbers are what the drawing hands back to the game's poses and dressing
// (render::FigureLook::kind): a person's, whatever the hat.

namespace escort::look {

enum class Person : int { Hero, Guard, Thug, Shooter, Stickman };

// The most pieces any person is built of: a figure is a few instances, whatever its pose.
inline constexpr int mostFigurePieces = 20;

}  // namespace escort::look
