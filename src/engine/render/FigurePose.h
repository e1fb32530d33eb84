#pragma once
// How a figure stands, runs, dances, swings its bat and falls: joint angles worked out from its
// animator's state and clock. Plain maths, so a pose can be checked without drawing it.

#include <cstdint>
#include <string_view>

namespace escort::render {

// The people of the game, as the scene names them on a SkinnedMeshRenderer.
enum class FigureKind : std::uint8_t { Hero, Guard, Thug, Shooter, Stickman };

// "hero", "guard", "thug", "shooter", "stickman"; anything else is a stickman.
FigureKind figureKindNamed(std::string_view name);

// Angles in degrees, lengths in figure units (a figure stands about 1.8 tall). Positive swings
// go forward, positive raises go out to the side.
struct FigurePose {
    float bob = 0.0f;  // the whole figure lifts off the ground
    float lean = 0.0f;  // the upper body tips forward about the hips
    float twist = 0.0f;  // the upper body turns about the spine
    float sway = 0.0f;  // the upper body tilts to its left
    float armSwingLeft = 0.0f;
    float armSwingRight = 0.0f;
    float armRaiseLeft = 0.0f;
    float armRaiseRight = 0.0f;
    float legSwingLeft = 0.0f;
    float legSwingRight = 0.0f;
    float nod = 0.0f;  // the head tips forward
    float fall = 0.0f;  // 0 upright, 1 lying on its back
};

FigurePose blend(const FigurePose& from, const FigurePose& to, float t);

// Everything a pose depends on. States are the animator's: "egle" runs, "dance" dances, "bita"
// swings, "dead" falls where the level is lost and is a ready stance otherwise; any other
// state (the animator's starting "idle") stands at ease, and walks or runs while the figure
// moves over the ground.
struct PoseInput {
    FigureKind kind = FigureKind::Stickman;
    std::string_view state;
    float stateTime = 0.0f;
    std::string_view previousState;  // empty: no change of state to blend from
    float previousStateTime = 0.0f;  // how long the previous state had run when it was left
    float phase = 0.0f;  // the figure's own offset in its cycles, 0 to 1
    float groundSpeed = 0.0f;  // world units per second
    float strides = 0.0f;  // stride cycles walked so far
    float fallTime = 0.0f;  // seconds spent falling since the level was lost
};

// Seconds a change of state takes to blend over.
inline constexpr float stateBlendSeconds = 0.2f;
// A stride cycle (two steps) covers this much ground, in world units.
inline constexpr float strideLength = 3.2f;
// Seconds a lost figure takes to fall.
inline constexpr float fallSeconds = 0.45f;

FigurePose figurePose(const PoseInput& input);

}  // namespace escort::render
