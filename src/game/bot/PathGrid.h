#pragma once
// The cheapest way across the road over the next seconds: places across the road at a fixed
// spacing, moments at a fixed step, a cost for being at each place at each moment, and a limit
// on how far the hero can drift between two moments. Solved backwards, moment by moment.

#include <algorithm>
#include <functional>
#include <vector>

namespace escort::bot {

struct GridShape {
    float left = -4.0f;
    float right = 4.0f;
    float spacing = 0.25f;
    int moments = 48;
    float step = 0.05f;  // seconds between two moments
    float reach = 0.5f;  // road units the hero can drift in one step
    float moveCost = 0.1f;  // for each road unit drifted: a steady hand is worth a little
    // Drifting later costs more, by up to this many times the cost at first: of two ways of
    // getting somewhere in time, take the one that gets there early.
    float lateMoveFactor = 3.0f;
};

// How the finger can move the hero: both planners lay their grids out from it.
struct Steering {
    float reaction = 0.2f;  // seconds before the finger acts on a decision
    float lateralSpeed = 10.0f;  // road units a second the finger can move the hero
    float left = -4.0f;  // how far the hero can go
    float right = 4.0f;
};

// The grid the hero can cover: the road he can reach, each step's drift at the finger's speed.
inline GridShape gridFor(const Steering& steering, int moments, float step)
{
    GridShape shape;
    shape.left = steering.left;
    shape.right = steering.right;
    shape.moments = moments;
    shape.step = step;
    shape.reach = steering.lateralSpeed * step;
    return shape;
}

// The first moment a decision made now can change: the finger's reaction comes first.
inline int firstFreeMoment(const Steering& steering, int moments, float step)
{
    return std::min(moments - 1, int(steering.reaction / step));
}

struct GridPath {
    std::vector<float> x;  // the hero's place at each moment 1..moments
    float cost = 0.0f;
};

// `costAt(moment, x)` for moments 0..moments-1 (moment k is (k + 1) steps from now). Moments
// before `freeFrom` are spent drifting from `fromX` toward `committedX`, as the finger already
// does; from then on the path is free.
GridPath cheapestPath(const GridShape& shape, float fromX, float committedX, int freeFrom,
    const std::function<float(int moment, float x)>& costAt);

}  // namespace escort::bot
