#include "engine/render/FigurePose.h"

#include <algorithm>
#include <cmath>

namespace escort::render {

namespace {

constexpr float kTau = 6.28318531f;

float wave(float cycles)
{
    return std::sin(kTau * cycles);
}

float smooth(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

// Standing at ease, breathing. A shooter holds his aim and a thug his bat.
FigurePose atEase(FigureKind kind, float time, float phase)
{
    FigurePose p;
    const float breath = wave(time * 0.4f + phase);
    p.bob = 0.008f * breath;
    p.armRaiseLeft = p.armRaiseRight = 7.0f + 1.5f * breath;
    p.armSwingLeft = p.armSwingRight = 4.0f;
    if (kind == FigureKind::Shooter) {
        p.armSwingLeft = 72.0f;
        p.armSwingRight = 84.0f;
        p.armRaiseLeft = -14.0f;
        p.armRaiseRight = -4.0f;
        p.lean = 4.0f;
    } else if (kind == FigureKind::Thug) {
        p.armSwingRight = 24.0f;
        p.lean = 5.0f;
    }
    return p;
}

// Weight forward, arms ready, bouncing lightly on the toes: waiting for the go.
FigurePose ready(FigureKind kind, float time, float phase)
{
    FigurePose p = atEase(kind, time, phase);
    const float bounce = wave(time * 0.9f + phase);
    p.bob = 0.018f * bounce;
    p.lean = 9.0f;
    p.nod = -4.0f;
    if (kind != FigureKind::Shooter) {
        p.armSwingLeft = p.armSwingRight = 22.0f + 3.0f * bounce;
        p.armRaiseLeft = p.armRaiseRight = 14.0f;
    }
    return p;
}

// One stride cycle is a step with each leg; arms swing against the legs.
FigurePose running(FigureKind kind, float cycles)
{
    FigurePose p;
    const float s = wave(cycles);
    p.legSwingLeft = 44.0f * s;
    p.legSwingRight = -44.0f * s;
    p.armSwingLeft = -40.0f * s;
    p.armSwingRight = 40.0f * s;
    p.armRaiseLeft = p.armRaiseRight = 10.0f;
    p.bob = 0.07f * std::abs(wave(cycles + 0.25f));
    p.lean = 11.0f;
    p.twist = 7.0f * s;
    p.nod = -6.0f;
    if (kind == FigureKind::Thug) p.armSwingRight = 35.0f + 12.0f * s;  // the bat stays up
    if (kind == FigureKind::Shooter) {
        p.armSwingLeft = 60.0f;
        p.armSwingRight = 70.0f;
        p.armRaiseLeft = -10.0f;
    }
    return p;
}

FigurePose dancing(float time, float phase)
{
    FigurePose p;
    const float c = time * 1.1f + phase;
    const float s = wave(c);
    p.armRaiseLeft = 140.0f + 25.0f * s;
    p.armRaiseRight = 140.0f - 25.0f * s;
    p.armSwingLeft = p.armSwingRight = 10.0f;
    p.bob = 0.10f * std::abs(wave(2.0f * c));
    p.sway = 9.0f * s;
    p.twist = 22.0f * wave(c * 0.5f);
    p.legSwingLeft = 14.0f * s;
    p.legSwingRight = -14.0f * s;
    p.nod = 8.0f * wave(2.0f * c);
    return p;
}

// The bat goes up over the shoulder, comes down hard, and back: again and again.
FigurePose swinging(float time, float phase)
{
    FigurePose p;
    const float c = std::fmod(time * 0.9f + phase, 1.0f);
    float arm = 0.0f;
    float lean = 0.0f;
    float twist = 0.0f;
    if (c < 0.55f) {
        const float t = smooth(c / 0.55f);
        arm = mix(20.0f, 165.0f, t);
        lean = mix(4.0f, -6.0f, t);
        twist = mix(0.0f, -18.0f, t);
    } else if (c < 0.72f) {
        const float t = smooth((c - 0.55f) / 0.17f);
        arm = mix(165.0f, -15.0f, t);
        lean = mix(-6.0f, 16.0f, t);
        twist = mix(-18.0f, 22.0f, t);
    } else {
        const float t = smooth((c - 0.72f) / 0.28f);
        arm = mix(-15.0f, 20.0f, t);
        lean = mix(16.0f, 4.0f, t);
        twist = mix(22.0f, 0.0f, t);
    }
    p.armSwingRight = arm;
    p.armRaiseRight = 12.0f;
    p.armSwingLeft = 30.0f;
    p.armRaiseLeft = 18.0f;
    p.lean = lean;
    p.twist = twist;
    p.legSwingLeft = 16.0f;
    p.legSwingRight = -10.0f;
    return p;
}

FigurePose fallen(float fallTime)
{
    FigurePose p;
    const float t = std::clamp(fallTime / fallSeconds, 0.0f, 1.0f);
    p.fall = 1.0f - (1.0f - t) * (1.0f - t);  // quick at first, settling at the end
    p.armRaiseLeft = p.armRaiseRight = 65.0f * p.fall;
    p.armSwingLeft = p.armSwingRight = 20.0f * p.fall;
    p.legSwingLeft = 10.0f * p.fall;
    p.legSwingRight = -6.0f * p.fall;
    p.nod = -12.0f * p.fall;
    return p;
}

// Standing states walk, then run, as the figure picks up speed over the ground.
FigurePose moving(const PoseInput& in, const FigurePose& standing)
{
    const float amount = smooth((in.groundSpeed - 0.3f) / 3.0f);
    if (amount <= 0.0f) return standing;
    return blend(standing, running(in.kind, in.strides + in.phase), amount);
}

FigurePose statePose(const PoseInput& in, std::string_view state, float time)
{
    if (state == "egle") return running(in.kind, time * 1.9f + in.phase);
    if (state == "dance") return dancing(time, in.phase);
    if (state == "bita") return swinging(time, in.phase);
    if (state == "dead") {
        if (in.fallTime > 0.0f) return fallen(in.fallTime);
        return moving(in, ready(in.kind, time, in.phase));
    }
    return moving(in, atEase(in.kind, time, in.phase));
}

}  // namespace

FigureKind figureKindNamed(std::string_view name)
{
    if (name == "hero") return FigureKind::Hero;
    if (name == "guard") return FigureKind::Guard;
    if (name == "thug") return FigureKind::Thug;
    if (name == "shooter") return FigureKind::Shooter;
    return FigureKind::Stickman;
}

FigurePose blend(const FigurePose& a, const FigurePose& b, float t)
{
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
    const FigurePose before = statePose(in, in.previousState, in.previousStateTime + in.stateTime);
    return blend(before, now, smooth(t));
}

}  // namespace escort::render
