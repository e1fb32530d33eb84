#pragma once
// How one bot player plays: how quick, how steady, how patient. Drawn from a seed, so that
// runs at different seeds differ the way different players' do.

#include <random>

namespace escort::bot {

enum class Skill {
    Good,  // watches the road and steers for what it offers
    Careless,  // wanders from side to side without looking
    NoSteering,  // taps START and never drags: what a level asks before it asks anything
};

struct Personality {
    double reaction = 0.2;  // seconds from seeing something to the finger acting on it
    double thinkEvery = 0.1;  // seconds between two decisions
    float aimNoise = 0.1f;  // spread of where the finger aims, in road units
    float wobble = 0.15f;  // how far the hand drifts off its aim, in road units
    double wobbleTime = 0.5;  // seconds over which the drift wanders
    float dragPerFrame = 22;  // pixels the finger moves at most in a frame
    double readScreen = 1.5;  // seconds spent on a result screen before pressing on
    double startAfter = 0.6;  // seconds before tapping the start control

    static Personality draw(std::mt19937_64& random)
    {
        auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
        Personality p;
        p.reaction = uniform(0.16, 0.28);
        p.thinkEvery = uniform(0.08, 0.14);
        p.aimNoise = float(uniform(0.05, 0.2));
        p.wobble = float(uniform(0.08, 0.3));
        p.wobbleTime = uniform(0.3, 0.8);
        p.dragPerFrame = float(uniform(18.0, 28.0));
        p.readScreen = uniform(1.2, 2.4);
        p.startAfter = uniform(0.4, 1.0);
        return p;
    }
};

}  // namespace escort::bot
