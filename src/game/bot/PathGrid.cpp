#include "bot/PathGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace escort::bot {

namespace {

constexpr float kNone = std::numeric_limits<float>::infinity();

// Four places at a time, as the machine's vectors hold them.
constexpr int kLanes = 4;
using Floats = float __attribute__((vector_size(4 * sizeof(float))));
using Ints = std::int32_t __attribute__((vector_size(4 * sizeof(std::int32_t))));
static_assert(sizeof(Floats) == kLanes * sizeof(float));

template <class Vector, class T> Vector loadAs(const T* from)
{
    Vector v;
    std::memcpy(&v, from, sizeof v);
    return v;
}
Floats load(const float* from)
{
    return loadAs<Floats>(from);
}
Ints load(const int* from)
{
    return loadAs<Ints>(from);
}
template <class Vector, class T> void store(T* to, Vector v)
{
    std::memcpy(to, &v, sizeof v);
}

}  // namespace

bool PathSearch::sameRoad(const GridShape& shape, int freeFrom, const std::vector<float>& freeCosts) const
{
    const auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    return searched_ && same(shape_.left, shape.left) && same(shape_.right, shape.right) &&
        same(shape_.spacing, shape.spacing) && shape_.moments == shape.moments && same(shape_.step, shape.step) &&
        same(shape_.reach, shape.reach) && same(shape_.moveCost, shape.moveCost) &&
        same(shape_.lateMoveFactor, shape.lateMoveFactor) && freeFrom_ == freeFrom &&
        freeCosts_.size() == freeCosts.size() &&
        std::memcmp(freeCosts_.data(), freeCosts.data(), freeCosts.size() * sizeof(float)) == 0;
}

GridPath PathSearch::cheapestPath(const GridShape& shape, float fromX, float committedX, int freeFrom,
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

    const auto at = [&](int k, int j) { return std::size_t(k * places + j); };
    // The cost of the road ahead from every place at every free moment depends on the grid's
    // costs alone, not on where the hero is: the same costs as the last search, nothing near
    // having changed, give the same answers, which are kept.
    if (!sameRoad(shape, freeFrom, freeCosts)) {
        searchRoad(shape, hop, freeFrom, freeCosts);
        shape_ = shape;
        freeFrom_ = freeFrom;
        freeCosts_ = freeCosts;
        searched_ = true;
    }
    // The first free moment: any place within reach of where the committed drift ends.
    float bestStart = kNone;
    int start = -1;
    for (int j = 0; j < places; ++j) {
        const float drift = std::abs(placeX(j) - x);
        if (drift > shape.reach + 1e-4f) continue;
        const float c = best_[at(freeFrom, j)] + moveCost(freeFrom) * drift;
        if (c < bestStart) {
            bestStart = c;
            start = j;
        }
    }
    if (start < 0) {  // off the grid's reach (cannot happen within the road): stay
        start = std::clamp(int(std::lround((x - shape.left) / shape.spacing)), 0, places - 1);
        bestStart = best_[at(freeFrom, start)];
    }
    path.cost = committed + bestStart;
    for (int k = freeFrom, j = start; k < moments && j >= 0; j = next_[at(k, j)], ++k) {
        path.x.push_back(placeX(j));
        path.place.push_back(j);
    }
    return path;
}

// best_[k][j]: the cost from moment k at place j to the end; next_[k][j]: the place after it.
void PathSearch::searchRoad(const GridShape& shape, int hop, int freeFrom, const std::vector<float>& freeCosts)
{
    const int places = placesOf(shape);
    const int moments = shape.moments;
    const auto at = [&](int k, int j) { return std::size_t(k * places + j); };
    const auto moveCost = [&](int k) {
        return shape.moveCost * (1.0f + shape.lateMoveFactor * float(k) / float(moments));
    };
    best_.assign(std::size_t(moments * places), kNone);
    next_.assign(std::size_t(moments * places), -1);
    // The places, and how far each hop takes the hero from each, worked out once, not for every
    // moment.
    xs_.resize(static_cast<std::size_t>(places));
    for (int j = 0; j < places; ++j) xs_[std::size_t(j)] = placeOf(shape, j);
    const int width = (places + kLanes - 1) / kLanes * kLanes;
    hopLength_.assign(std::size_t((2 * hop + 1) * width), 0.0f);
    for (int d = -hop; d <= hop; ++d)
        for (int j = std::max(0, -d); j < std::min(places, places - d); ++j)
            hopLength_[std::size_t((d + hop) * width + j)] = std::abs(xs_[std::size_t(j + d)] - xs_[std::size_t(j)]);
    // A moment's places four at a time, each hop over all of them in turn, the hops in the order of
    // the places they lead to: every place weighs its choices in the same order, and keeps the
    // first of equal costs, as one place at a time would. The next moment's costs lie in a row
    // with no way through beyond its ends, so a hop off the road costs more than any.
    after_.assign(std::size_t(width + 2 * hop + kLanes), kNone);
    onward_.resize(static_cast<std::size_t>(width));
    chosen_.resize(static_cast<std::size_t>(width));
    const Ints lanes{0, 1, 2, 3};
    for (int k = moments - 1; k >= freeFrom; --k) {
        const float perUnit = moveCost(k);
        const bool last = k + 1 == moments;
        std::fill(onward_.begin(), onward_.end(), last ? 0.0f : kNone);
        std::fill(chosen_.begin(), chosen_.end(), -1);
        if (!last) {
            std::copy_n(&best_[at(k + 1, 0)], places, after_.begin() + hop);
            const Floats scale = Floats{} + perUnit;
            for (int d = -hop; d <= hop; ++d) {
                const float* length = &hopLength_[std::size_t((d + hop) * width)];
                for (int j = 0; j < width; j += kLanes) {
                    const Floats c = load(&after_[std::size_t(hop + j + d)]) + scale * load(&length[j]);
                    const Floats so = load(&onward_[std::size_t(j)]);
                    const Ints better = c < so;
                    store(&onward_[std::size_t(j)], better ? c : so);
                    store(&chosen_[std::size_t(j)], better ? lanes + (j + d) : load(&chosen_[std::size_t(j)]));
                }
            }
        }
        for (int j = 0; j < places; ++j) {
            best_[at(k, j)] = freeCosts[at(k, j)] + onward_[std::size_t(j)];
            next_[at(k, j)] = chosen_[std::size_t(j)];
        }
    }
}

GridPath cheapestPath(const GridShape& shape, float fromX, float committedX, int freeFrom,
    const std::function<float(int moment, float x)>& committedCost, const std::vector<float>& freeCosts)
{
    return PathSearch().cheapestPath(shape, fromX, committedX, freeFrom, committedCost, freeCosts);
}

}  // namespace escort::bot
