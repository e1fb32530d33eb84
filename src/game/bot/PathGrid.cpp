#include "bot/PathGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace escort::bot {

GridPath cheapestPath(const GridShape& shape, float fromX, float committedX, int freeFrom,
    const std::function<float(int moment, float x)>& committedCost, const std::vector<float>& freeCosts)
{
    const int places = placesOf(shape);
    const int moments = shape.moments;
    const auto placeX = [&](int j) { return placeOf(shape, j); };
    const int hop = std::max(1, int(std::floor(shape.reach / shape.spacing + 1e-4f)));
    freeFrom = std::clamp(freeFrom, 0, moments);
    const auto moveCost = [&](int k) {
        return shape.moveCost * (1.0f + shape.lateMoveFactor * float(k) / float(moments));
    };

    GridPath path;
    // The committed drift: where the hero will be whatever is decided now.
    float x = fromX;
    float committed = 0.0f;
    for (int k = 0; k < freeFrom; ++k) {
        x = std::clamp(x + std::clamp(committedX - x, -shape.reach, shape.reach), shape.left, shape.right);
        path.x.push_back(x);
        path.place.push_back(-1);
        committed += committedCost(k, x);
    }
    if (freeFrom == moments) {
        path.cost = committed;
        return path;
    }

    constexpr float kNone = std::numeric_limits<float>::infinity();
    // best[k][j]: cost from moment k at place j to the end; next[k][j]: the place after it.
    std::vector<float> best(std::size_t(moments * places), kNone);
    std::vector<int> next(std::size_t(moments * places), -1);
    const auto at = [&](int k, int j) { return std::size_t(k * places + j); };
    // The places and each moment's cost of drifting, worked out once, not for every hop tried.
    std::vector<float> xs(static_cast<std::size_t>(places));
    for (int j = 0; j < places; ++j) xs[std::size_t(j)] = placeX(j);
    for (int k = moments - 1; k >= freeFrom; --k) {
        const float perUnit = moveCost(k);
        for (int j = 0; j < places; ++j) {
            float onward = 0.0f;
            int chosen = -1;
            if (k + 1 < moments) {
                onward = kNone;
                const float here = xs[std::size_t(j)];
                for (int n = std::max(0, j - hop); n <= std::min(places - 1, j + hop); ++n) {
                    const float c = best[at(k + 1, n)] + perUnit * std::abs(xs[std::size_t(n)] - here);
                    if (c < onward) {
                        onward = c;
                        chosen = n;
                    }
                }
            }
            best[at(k, j)] = freeCosts[at(k, j)] + onward;
            next[at(k, j)] = chosen;
        }
    }
    // The first free moment: any place within reach of where the committed drift ends.
    float bestStart = kNone;
    int start = -1;
    for (int j = 0; j < places; ++j) {
        const float drift = std::abs(placeX(j) - x);
        if (drift > shape.reach + 1e-4f) continue;
        const float c = best[at(freeFrom, j)] + moveCost(freeFrom) * drift;
        if (c < bestStart) {
            bestStart = c;
            start = j;
        }
    }
    if (start < 0) {  // off the grid's reach (cannot happen within the road): stay
        start = std::clamp(int(std::lround((x - shape.left) / shape.spacing)), 0, places - 1);
        bestStart = best[at(freeFrom, start)];
    }
    path.cost = committed + bestStart;
    for (int k = freeFrom, j = start; k < moments && j >= 0; j = next[at(k, j)], ++k) {
        path.x.push_back(placeX(j));
        path.place.push_back(j);
    }
    return path;
}

}  // namespace escort::bot
