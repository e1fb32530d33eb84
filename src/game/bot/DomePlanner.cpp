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
        const float weight = 1.0f - 0.5f * float(moment) / float(kMoments);
        for (const auto& [i, when] : met_) {
            if (when != moment) continue;
            const Pickup& p = view_.pickups[i];
            if (std::abs(p.at.x - (x + view_.domeOffset.x)) >= view_.domeRadius + p.radius - kMargin) continue;
            if (p.grows)
                ++take.pickups;
            else
                ++take.coins;
            take.value += (p.grows ? kPickupValue : kCoinValue) * weight;
        }
        return take;
    }

private:
    const DomeView& view_;
    float speed_ = 10.0f;
    std::vector<std::pair<std::size_t, int>> met_;
};

}  // namespace

DomePlan planDome(const DomeView& view, float committed, const Steering& steering)
{
    const DomeCosts costs(view);
    GridShape shape = gridFor(steering, kMoments, kStep);
    shape.moveCost = 0.05f;
    const int freeFrom = firstFreeMoment(steering, kMoments, kStep);
    const GridPath path = cheapestPath(shape, view.hero.x, committed, freeFrom, [&](int moment, float x) {
        return -costs.at(moment, x).value + (moment == kMoments - 1 ? 0.02f * std::abs(x) : 0.0f);
    });
    DomePlan plan;
    plan.path = path.x;
    for (int k = 0; k < int(path.x.size()); ++k) {
        const Take t = costs.at(k, path.x[std::size_t(k)]);
        plan.pickups += t.pickups;
        plan.coins += t.coins;
    }
    plan.target = path.x[std::size_t(std::min(int(path.x.size()) - 1, freeFrom + 2))];
    return plan;
}

}  // namespace escort::bot
