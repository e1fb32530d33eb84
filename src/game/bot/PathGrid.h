#pragma once
// The cheapest way across the road over the next seconds: places across the road at a fixed
// spacing, moments at a fixed step, a cost for being at each place at each moment, and a limit
// on how far the hero can drift between two moments. Solved backwards, moment by moment.

#include <algorithm>
#include <cmath>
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
    std::vector<int> place;  // which of the grid's places that is, from the first free moment on; else -1
    float cost = 0.0f;
};

// The places across the road a grid of this shape has, and where each lies.
inline int placesOf(const GridShape& shape)
{
    return int(std::lround((shape.right - shape.left) / shape.spacing)) + 1;
}
inline float placeOf(const GridShape& shape, int j)
{
    return shape.left + shape.spacing * float(j);
}

// The places from `low` to `high` across the road and one beyond each end, within the grid: where
// something that reaches that far may cost anything. A cost drawn over them tests each place
// exactly; the places outside cost nothing.
struct PlaceRange {
    int first = 0;
    int last = -1;
};
inline PlaceRange placesNear(const GridShape& shape, float low, float high)
{
    const int places = placesOf(shape);
    const int first = int(std::floor((low - shape.left) / shape.spacing)) - 1;
    const int last = int(std::ceil((high - shape.left) / shape.spacing)) + 1;
    return {std::max(first, 0), std::min(last, places - 1)};
}

// `freeCosts` holds the cost of being at each place at each free moment, moment by moment
// (moment k's places from k * placesOf(shape); the moments before `freeFrom` are not read).
// `committedCost(moment, x)` gives the cost of the moments before `freeFrom`, spent drifting
// from `fromX` toward `committedX`, as the finger already does, off the grid's places; from
// then on the path is free. Moment k is (k + 1) steps from now.
GridPath cheapestPath(const GridShape& shape, float fromX, float committedX, int freeFrom,
    const std::function<float(int moment, float x)>& committedCost, const std::vector<float>& freeCosts);

// The same search, keeping its room and what it found from one plan to the next: the cost of
// the road ahead from each place at each moment depends on the grid's costs alone, not on where
// the hero stands, so a plan whose road costs what the last one's did (nothing near changed)
// takes its way from there without searching it again.
class PathSearch {
public:
    GridPath cheapestPath(const GridShape& shape, float fromX, float committedX, int freeFrom,
        const std::function<float(int moment, float x)>& committedCost, const std::vector<float>& freeCosts);

private:
    bool sameRoad(const GridShape& shape, int freeFrom, const std::vector<float>& freeCosts) const;
    void searchRoad(const GridShape& shape, int hop, int freeFrom, const std::vector<float>& freeCosts);

    // What the last search was of.
    bool searched_ = false;
    GridShape shape_;
    int freeFrom_ = 0;
    std::vector<float> freeCosts_;
    // What it found, and its room.
    std::vector<float> best_;
    std::vector<int> next_;
    std::vector<float> xs_;
    std::vector<float> hopLength_;
    std::vector<float> after_;
    std::vector<float> onward_;
    std::vector<int> chosen_;
};

}  // namespace escort::bot
