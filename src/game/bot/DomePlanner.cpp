#include "bot/DomePlanner.h"

#include <algorithm>
#include <cmath>

#include "bot/PathGrid.h"

namespace escort::bot {

namespace {

constexpr float kStep = 0.05f;
constexpr int kMoments = 60;  // 3 s ahead
constexpr float kPickupValue = 3.0f;
constexpr float kCoinValue = 1.0f;
constexpr float kMargin = 0.3f;  // reach a little less far than the dome does, to be sure

struct Take {
    int pickups = 0, coins = 0;
    float value = 0.0f;
};

class DomeCosts {
public:
    explicit DomeCosts(const DomeView& view) : view_(view)
    {
        speed_ = view.heroSpeed > 0.5f ? view.heroSpeed : 10.0f;
        for (std::size_t i = 0; i < view.pickups.size(); ++i) {
            // Met where the dome is widest: its centre passing the pickup.
            const float rel = view.pickups[i].at.y - (view.hero.y + view.domeOffset.y);
            const int moment = std::max(0, int(std::lround(rel / (speed_ * kStep))) - 1);
            if (rel > -0.5f && moment < kMoments) met_.push_back({i, moment});
        }
    }

    Take at(int moment, float x) const
    {
        Take take;
        for (const auto& [i, when] : met_)
            if (when == moment) sweep(view_.pickups[i], moment, x, take);
        return take;
    }

    // What the dome takes at every place of the grid at every moment from `from` on, the same as
    // at() gives for each: each pickup is drawn over the places within the dome's reach at the
    // moment it is met, in the order at() takes them.
    void fill(const GridShape& shape, int from, std::vector<Take>& cells) const
    {
        const int places = placesOf(shape);
        cells.assign(std::size_t(kMoments * places), Take{});
        for (const auto& [i, when] : met_) {
            if (when < from) continue;
            const Pickup& p = view_.pickups[i];
            const float reach = view_.domeRadius + p.radius - kMargin;
            const float across = p.at.x - view_.domeOffset.x;
            const PlaceRange near = placesNear(shape, across - reach, across + reach);
            for (int j = near.first; j <= near.last; ++j)
                sweep(p, when, placeOf(shape, j), cells[std::size_t(when * places + j)]);
        }
    }

private:
    void sweep(const Pickup& p, int moment, float x, Take& take) const
    {
        const float weight = 1.0f - 0.5f * float(moment) / float(kMoments);
        if (std::abs(p.at.x - (x + view_.domeOffset.x)) >= view_.domeRadius + p.radius - kMargin) return;
        if (p.grows)
            ++take.pickups;
        else
            ++take.coins;
        take.value += (p.grows ? kPickupValue : kCoinValue) * weight;
    }

    const DomeView& view_;
    float speed_ = 10.0f;
    std::vector<std::pair<std::size_t, int>> met_;
};

}  // namespace

DomePlan planDome(const DomeView& view, float committed, const Steering& steering, PathSearch* search)
{
    PathSearch once;
    PathSearch& paths = search != nullptr ? *search : once;
    const DomeCosts costs(view);
    GridShape shape = gridFor(steering, kMoments, kStep);
    shape.moveCost = 0.05f;
    const int freeFrom = firstFreeMoment(steering, kMoments, kStep);
    const auto cost = [](const Take& take, int moment, float x) {
        return -take.value + (moment == kMoments - 1 ? 0.02f * std::abs(x) : 0.0f);
    };
    std::vector<Take> cells;
    costs.fill(shape, freeFrom, cells);
    const int places = placesOf(shape);
    std::vector<float> freeCosts(cells.size());
    for (int k = freeFrom; k < kMoments; ++k)
        for (int j = 0; j < places; ++j) {
            const std::size_t at = std::size_t(k * places + j);
            freeCosts[at] = cost(cells[at], k, placeOf(shape, j));
        }
    const GridPath path = paths.cheapestPath(
        shape, view.hero.x, committed, freeFrom,
        [&](int moment, float x) { return cost(costs.at(moment, x), moment, x); }, freeCosts);
    DomePlan plan;
    plan.path = path.x;
    for (int k = 0; k < int(path.x.size()); ++k) {
        // On the grid from the first free moment on: its place's take is drawn already.
        const int j = path.place[std::size_t(k)];
        const Take t = j >= 0 ? cells[std::size_t(k * places + j)] : costs.at(k, path.x[std::size_t(k)]);
        plan.pickups += t.pickups;
        plan.coins += t.coins;
    }
    plan.target = path.x[std::size_t(std::min(int(path.x.size()) - 1, freeFrom + 2))];
    return plan;
}

}  // namespace escort::bot
