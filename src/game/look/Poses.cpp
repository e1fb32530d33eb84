#include "look/Poses.h"

#include <algorithm>
#include <cmath>

#include "engine/render/PoseTable.h"
#include "look/People.h"

namespace escort::look {

namespace {

using render::easeInOut;
using render::FigurePose;
using render::PoseInput;

constexpr float kTau = 6.28318531f;

float wave(float cycles)
{
    return std::sin(kTau * cycles);
}

float mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

// Standing at ease, breathing. A shooter holds his aim and a thug his bat.
FigurePose atEase(Person kind, float time, float phase)
{
    FigurePose p;
    const float breath = wave(time * 0.4f + phase);
    p.bob = 0.008f * breath;
    p.armRaiseLeft = p.armRaiseRight = 7.0f + 1.5f * breath;
    p.armSwingLeft = p.armSwingRight = 4.0f;
    if (kind == Person::Shooter) {
        p.armSwingLeft = 72.0f;
        p.armSwingRight = 84.0f;
        p.armRaiseLeft = -14.0f;
        p.armRaiseRight = -4.0f;
        p.lean = 4.0f;
    } else if (kind == Person::Thug) {
        p.armSwingRight = 24.0f;
        p.lean = 5.0f;
    }
    return p;
}

// Weight forward, arms ready, bouncing lightly on the toes: waiting for the go.
FigurePose ready(Person kind, float time, float phase)
{
    FigurePose p = atEase(kind, time, phase);
    const float bounce = wave(time * 0.9f + phase);
    p.bob = 0.018f * bounce;
    p.lean = 9.0f;
    p.nod = -4.0f;
    if (kind != Person::Shooter) {
        p.armSwingLeft = p.armSwingRight = 22.0f + 3.0f * bounce;
        p.armRaiseLeft = p.armRaiseRight = 14.0f;
    }
    return p;
}

// One stride cycle is a step with each leg; arms swing against the legs.
FigurePose running(Person kind, float cycles)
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
    if (kind == Person::Thug) p.armSwingRight = 35.0f + 12.0f * s;  // the bat stays up
    if (kind == Person::Shooter) {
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
        const float t = easeInOut(c / 0.55f);
        arm = mix(20.0f, 165.0f, t);
        lean = mix(4.0f, -6.0f, t);
        twist = mix(0.0f, -18.0f, t);
    } else if (c < 0.72f) {
        const float t = easeInOut((c - 0.55f) / 0.17f);
        arm = mix(165.0f, -15.0f, t);
        lean = mix(-6.0f, 16.0f, t);
        twist = mix(-18.0f, 22.0f, t);
    } else {
        const float t = easeInOut((c - 0.72f) / 0.28f);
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
    const float amount = easeInOut((in.groundSpeed - 0.3f) / 3.0f);
    if (amount <= 0.0f) return standing;
    return render::blend(standing, running(Person(in.kind), in.strides + in.phase), amount);
}

FigurePose egle(const PoseInput& in, float time)
{
    return running(Person(in.kind), time * 1.9f + in.phase);
}

FigurePose dance(const PoseInput& in, float time)
{
    return dancing(time, in.phase);
}

FigurePose bita(const PoseInput& in, float time)
{
    return swinging(time, in.phase);
}

// The hero hears "dead" before the start tap and keeps it while he runs: a ready stance, until
// the level is lost and he falls on his back and lies there.
FigurePose dead(const PoseInput& in, float time)
{
    if (in.fallTime > 0.0f) return fallen(in.fallTime);
    return moving(in, ready(Person(in.kind), time, in.phase));
}

FigurePose atEaseOrMoving(const PoseInput& in, float time)
{
    return moving(in, atEase(Person(in.kind), time, in.phase));
}

const bool registered = render::registerPose("egle", &egle) && render::registerPose("dance", &dance) &&
    render::registerPose("bita", &bita) && render::registerPose("dead", &dead) &&
    render::registerOtherPose(&atEaseOrMoving);

}  // namespace

}  // namespace escort::look
