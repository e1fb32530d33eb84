/*
 * Turns an animator state and its clock into one set of joint angles. The current state's pose
 * comes from the pose table and, for a short while after a change, is mixed joint by joint with
 * the pose of the state just left.
 */
#include "engine/render/FigurePose.h"

#include <algorithm>

#include "engine/render/PoseTable.h"

namespace escort::render {

namespace {

float mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

FigurePose statePose(const PoseInput& in, std::string_view state, float time)
{
    return PoseTable::instance().poseOf(state)(in, time);
}

}  // namespace

float easeInOut(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

FigurePose blend(const FigurePose& a, const FigurePose& b, float t)
{
    // A field left out here would drop to its default of zero during a blend.
    FigurePose p;
    p.bob = mix(a.bob, b.bob, t);
    p.lean = mix(a.lean, b.lean, t);
    p.twist = mix(a.twist, b.twist, t);
    p.sway = mix(a.sway, b.sway, t);
    p.armSwingLeft = mix(a.armSwingLeft, b.armSwingLeft, t);
    p.armSwingRight = mix(a.armSwingRight, b.armSwingRight, t);
    p.armRaiseLeft = mix(a.armRaiseLeft, b.armRaiseLeft, t);
    p.armRaiseRight = mix(a.armRaiseRight, b.armRaiseRight, t);
    p.legSwingLeft = mix(a.legSwingLeft, b.legSwingLeft, t);
    p.legSwingRight = mix(a.legSwingRight, b.legSwingRight, t);
    p.nod = mix(a.nod, b.nod, t);
    p.fall = mix(a.fall, b.fall, t);
    return p;
}

FigurePose figurePose(const PoseInput& in)
{
    const FigurePose now = statePose(in, in.state, in.stateTime);
    const float t = in.stateTime / stateBlendSeconds;
    if (in.previousState.empty() || t >= 1.0f) return now;
    // The old state's clock runs on through the blend so its motion does not freeze: left at 1.5 s
    // and 0.1 s into the new state, it is posed at 1.6 s.
    const FigurePose before = statePose(in, in.previousState, in.previousStateTime + in.stateTime);
    return blend(before, now, easeInOut(t));
}

}  // namespace escort::render
