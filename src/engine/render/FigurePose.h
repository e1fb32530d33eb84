#pragma once
// How a figure stands: joint angles worked out from its animator's state and clock. The poses
// themselves are the game's, registered by animator state in the pose table (PoseTable.h);
// here are the pose, what a pose depends on, and the blend over a change of state. Plain maths,
// so a pose can be checked without drawing it.

#include <string_view>

namespace escort::render {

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

// 0 at 0, 1 at 1 and beyond, easing in and out between.
float easeInOut(float t);

// Everything a pose depends on.
struct PoseInput {
    int kind = 0;  // the game's own number for the figure's kind (FigureLook::kind)
    std::string_view state;
    float stateTime = 0.0f;
    std::string_view previousState;  // empty: no change of state to blend from
    float previousStateTime = 0.0f;  // how long the previous state had run when it was left
    float phase = 0.0f;  // the figure's own offset in its cycles, 0 to 1
    float groundSpeed = 0.0f;  // world units per second
    float strides = 0.0f;  // stride cycles walked so far
    float fallTime = 0.0f;  // seconds its state's fall rule has held (PoseTable.h)
};

// Seconds a change of state takes to blend over.
inline constexpr float stateBlendSeconds = 0.2f;
// A stride cycle (two steps) covers this much ground, in world units.
inline constexpr float strideLength = 3.2f;

// The pose of the figure's state at its time, blended from the state it left for the first
// stateBlendSeconds.
FigurePose figurePose(const PoseInput& input);

}  // namespace escort::render
