#include "bot/RunnerPlanner.h"

#include <algorithm>
#include <cmath>

#include "bot/PathGrid.h"

namespace escort::bot {

namespace {

constexpr float kStep = 0.05f;
constexpr int kMoments = 48;  // 2.4 s ahead
constexpr float kDeath = 10000.0f;
constexpr float kShieldedDeath = 400.0f;  // a spinning or charging thing with guards ahead in it
constexpr float kGuard = 10.0f;  // a guard lost
constexpr float kRecruit = 9.0f;  // a guard gained: a little less, so no even trades
constexpr float kCloseCall = 60.0f;  // passing a deadly thing with little room
constexpr float kRoom = 0.5f;  // what counts as little room
constexpr int kFullSquad = 24;

// The hero, a little wider than he is, to pass with room; a guard's slot.
const Vec2 kHeroHalf{0.4f + 0.3f, 0.4f + 0.45f};
const Vec2 kSlotHalf{0.6f, 0.3f};
// The squad's recruiting reach as a player learns it by watching: across (kept a little inside
// the real one), and its middle, where a recruit is met.
constexpr float kReachSide = 2.25f + 0.4f - 0.3f;
constexpr float kReachMiddle = 3.2f;
constexpr float kReachBack = -0.8f - 0.4f;
// Shots come down a lane while its shooter is this close ahead of the hero; being in the lane
// is nearly as bad as being shot, crossing it quickly a gamble.
constexpr float kLaneRange = 24.0f;
constexpr float kLaneHalf = 0.15f;
constexpr float kLanePerSecond = 60000.0f;
constexpr float kLaneSlotPerSecond = 0.6f * kGuard;
// A danger this close to the box around the hero and his guards is looked at closely.
constexpr float kClearMargin = 1e-3f;

float depthOf(const Footprint& f)
{
    return 2.0f * (f.radius > 0.0f ? f.radius : f.half.y);
}
float widthOf(const Footprint& f)
{
    return f.radius > 0.0f ? f.radius : f.half.x;
}

struct StateCost {
    float total = 0.0f;
    bool death = false;
    float guards = 0.0f;
    int recruits = 0;
};

class RunnerCosts {
public:
    explicit RunnerCosts(const RunnerView& view) : view_(view)
    {
        speed_ = view.heroSpeed > 0.5f ? view.heroSpeed : 8.0f;
        for (const Danger& d : view.dangers) {
            const float ahead = d.at.centre.y - view.hero.y;
            if (ahead > -4.0f && ahead < speed_ * kStep * kMoments + 16.0f) dangers_.push_back(&d);
        }
        if (int(view.guards.size()) < kFullSquad)
            for (const Vec2 r : view.recruits) {
                const float rel = r.y - view.hero.y;
                if (rel < kReachBack) continue;
                const int moment = std::max(0, int(std::lround((rel - kReachMiddle) / (speed_ * kStep))) - 1);
                if (moment < kMoments) recruits_.push_back({r.x, moment});
            }
        // Around the hero: the box his room and every guard's slot lie in. A danger clear of it
        // costs nothing, and most are, at most moments.
        reachLow_ = -(kHeroHalf + kRoom);
        reachHigh_ = kHeroHalf + kRoom;
        for (const Vec2 g : view.guards) {
            reachLow_ = glm::min(reachLow_, g - kSlotHalf);
            reachHigh_ = glm::max(reachHigh_, g + kSlotHalf);
        }
    }

    StateCost at(int moment, float x) const
    {
        const Moment m = momentOf(moment);
        StateCost c;
        for (const Danger* d : dangers_) {
            const Footprint f = moved(*d, m);
            levelWith(f, m, level_);
            addDanger(*d, f, m, level_, x, c);
        }
        finish(moment, m, x, c);
        return c;
    }

    // The cost of every place of the grid at every moment from `from` on, the same as at() gives
    // for each: each danger is drawn over the places it can reach at each moment, not asked
    // after at every place, so most of the grid never hears of most dangers. Each place takes
    // the dangers in the same order at() does, so the sums come out the same to the bit.
    void fill(const GridShape& shape, int from, std::vector<StateCost>& cells) const
    {
        const int places = placesOf(shape);
        cells.assign(std::size_t(kMoments * places), StateCost{});
        const auto cell = [&](int k, int j) -> StateCost& { return cells[std::size_t(k * places + j)]; };
        for (const Danger* d : dangers_) {
            for (int k = from; k < kMoments; ++k) {
                const Moment m = momentOf(k);
                const Footprint f = moved(*d, m);
                const Vec2 half = f.radius > 0.0f ? Vec2(f.radius) : f.half;
                // Clear of the hero's reach along the road: clear wherever he is across it.
                if (f.centre.y + half.y + kClearMargin < m.z + reachLow_.y ||
                    f.centre.y - half.y - kClearMargin > m.z + reachHigh_.y)
                    continue;
                const PlaceRange near = placesNear(shape, f.centre.x - half.x - kClearMargin - reachHigh_.x,
                    f.centre.x + half.x + kClearMargin - reachLow_.x);
                levelWith(f, m, level_);
                for (int j = near.first; j <= near.last; ++j)
                    addDanger(*d, f, m, level_, placeOf(shape, j), cell(k, j));
            }
        }
        // The lanes over the places each shot can reach, lane after lane, and in each the hero
        // and then every guard: the order finish() adds them in at each place.
        for (const FiringLane& lane : view_.lanes) {
            for (int k = from; k < kMoments; ++k) {
                const Moment m = momentOf(k);
                if (!firing(lane, m)) continue;
                const float heroReach = kHeroHalf.x + kLaneHalf;
                const PlaceRange hero = placesNear(shape, lane.x - heroReach, lane.x + heroReach);
                for (int j = hero.first; j <= hero.last; ++j) heroInLane(lane, m, placeOf(shape, j), cell(k, j));
                for (const Vec2 g : view_.guards) {
                    if (!(m.z + g.y < lane.gunZ)) continue;
                    const float slotReach = kSlotHalf.x + kLaneHalf;
                    const PlaceRange slot = placesNear(shape, lane.x - g.x - slotReach, lane.x - g.x + slotReach);
                    for (int j = slot.first; j <= slot.last; ++j) slotInLane(lane, g, m, placeOf(shape, j), cell(k, j));
                }
            }
        }
        for (int k = from; k < kMoments; ++k) {
            const Moment m = momentOf(k);
            for (int j = 0; j < places; ++j) settle(k, m, placeOf(shape, j), cell(k, j));
        }
    }

private:
    struct Moment {
        float t = 0.0f;  // seconds from now
        float z = 0.0f;  // where the hero is along the road
        float weight = 1.0f;  // what it counts for: the further ahead, the less sure
    };

    Moment momentOf(int moment) const
    {
        Moment m;
        m.t = kStep * float(moment + 1);
        m.z = view_.hero.y + speed_ * m.t;
        m.weight = 1.0f - 0.45f * float(moment) / float(kMoments);
        return m;
    }

    static Footprint moved(const Danger& d, const Moment& m)
    {
        Footprint f = d.at;
        f.centre += d.velocity * m.t;
        return f;
    }

    // The guards whose slots can meet the footprint at that moment, wherever the hero is across
    // the road: those level with it along the road. A slot too far ahead or behind meets nothing,
    // and each kept is tested exactly all the same.
    void levelWith(const Footprint& f, const Moment& m, std::vector<Vec2>& level) const
    {
        constexpr float kSlack = 1e-3f;
        const float along = f.radius > 0.0f ? f.radius + kSlotHalf.y : f.half.y + kSlotHalf.y;
        level.clear();
        for (const Vec2 g : view_.guards)
            if (std::abs(m.z + g.y - f.centre.y) < along + kSlack) level.push_back(g);
    }

    void addDanger(const Danger& d, const Footprint& f, const Moment& m, const std::vector<Vec2>& level, float x,
        StateCost& c) const
    {
        const float weight = m.weight;
        const Vec2 hero{x, m.z};
        if (clear(f, hero)) return;
        const float closing = std::max(1.0f, speed_ - d.velocity.y);
        for (const Vec2 g : level) {
            const Vec2 slot = hero + g;
            if (!f.overlaps(slot, kSlotHalf)) continue;
            const float share = std::min(1.0f, closing * kStep / (depthOf(f) + 2.0f * kSlotHalf.y));
            c.guards += (d.kind == DangerKind::Shot ? 0.25f : 1.0f) * share;
        }
        const float apart = f.separation(hero, kHeroHalf);
        if (apart < 0.0f) {
            // Something a guard's touch stops is deadly until it is seen stopped; with guards
            // running into it ahead of the hero it most likely stops in time, so that is the way
            // to take when there is no way round.
            const float deadly = d.kind == DangerKind::Stoppable && shielded(f, hero) ? kShieldedDeath : kDeath;
            c.total += deadly * weight;
            c.death = c.death || deadly == kDeath;
        } else if (apart < kRoom) {
            // The closer the more it costs: in a gap the middle is the place to be.
            const float near = 1.0f - apart / kRoom;
            c.total +=
                kCloseCall * near * near * std::min(1.0f, closing * kStep / (depthOf(f) + 2.0f * kHeroHalf.y)) * weight;
        }
    }

    // A guard runs ahead of the hero into it.
    bool shielded(const Footprint& f, Vec2 hero) const
    {
        for (const Vec2 g : view_.guards) {
            const Vec2 slot = hero + g;
            if (g.y > 1.0f && std::abs(slot.x - f.centre.x) < widthOf(f) + kSlotHalf.x) return true;
        }
        return false;
    }

    // What no danger decides: the firing lanes, the recruits, and the guards' price.
    void finish(int moment, const Moment& m, float x, StateCost& c) const
    {
        for (const FiringLane& lane : view_.lanes) {
            if (!firing(lane, m)) continue;
            heroInLane(lane, m, x, c);
            for (const Vec2 g : view_.guards)
                if (m.z + g.y < lane.gunZ) slotInLane(lane, g, m, x, c);
        }
        settle(moment, m, x, c);
    }

    // Shots come down the lane at that moment: its gun is ahead, within range.
    static bool firing(const FiringLane& lane, const Moment& m)
    {
        return !(lane.gunZ < m.z || lane.gunZ - m.z > kLaneRange);
    }

    static void heroInLane(const FiringLane& lane, const Moment& m, float x, StateCost& c)
    {
        if (std::abs(x - lane.x) < kHeroHalf.x + kLaneHalf) c.total += kLanePerSecond * kStep * m.weight;
    }

    static void slotInLane(const FiringLane& lane, Vec2 guard, const Moment& m, float x, StateCost& c)
    {
        if (std::abs(x + guard.x - lane.x) < kSlotHalf.x + kLaneHalf) c.total += kLaneSlotPerSecond * kStep * m.weight;
    }

    // The recruits met there, and what the guards lost and gained come to.
    void settle(int moment, const Moment& m, float x, StateCost& c) const
    {
        for (const auto& [rx, when] : recruits_)
            if (when == moment && std::abs(rx - x) < kReachSide) ++c.recruits;
        c.total += (c.guards * kGuard - float(c.recruits) * kRecruit) * m.weight;
    }

    bool clear(const Footprint& f, Vec2 hero) const
    {
        const Vec2 half = f.radius > 0.0f ? Vec2(f.radius) : f.half;
        const Vec2 margin(kClearMargin);
        return glm::any(glm::lessThan(f.centre + half + margin, hero + reachLow_)) ||
            glm::any(glm::greaterThan(f.centre - half - margin, hero + reachHigh_));
    }

    const RunnerView& view_;
    Vec2 reachLow_{0.0f}, reachHigh_{0.0f};
    float speed_ = 8.0f;
    std::vector<const Danger*> dangers_;
    mutable std::vector<Vec2> level_;  // room for levelWith
    std::vector<std::pair<float, int>> recruits_;  // across the road, and the moment it is met
};

}  // namespace

RunnerPlan planRunner(const RunnerView& view, float committed, const Steering& steering, PathSearch* search)
{
    PathSearch once;
    PathSearch& paths = search != nullptr ? *search : once;
    const RunnerCosts costs(view);
    const GridShape shape = gridFor(steering, kMoments, kStep);
    const int freeFrom = firstFreeMoment(steering, kMoments, kStep);
    const auto lastMoment = [](int moment, float x) { return moment == kMoments - 1 ? 0.05f * std::abs(x) : 0.0f; };
    std::vector<StateCost> cells;
    costs.fill(shape, freeFrom, cells);
    std::vector<float> freeCosts(cells.size());
    const int places = placesOf(shape);
    for (int k = freeFrom; k < kMoments; ++k)
        for (int j = 0; j < places; ++j) {
            const std::size_t at = std::size_t(k * places + j);
            freeCosts[at] = cells[at].total + lastMoment(k, placeOf(shape, j));
        }
    const GridPath path = paths.cheapestPath(
        shape, view.hero.x, committed, freeFrom,
        [&](int moment, float x) { return costs.at(moment, x).total + lastMoment(moment, x); }, freeCosts);
    RunnerPlan plan;
    plan.path = path.x;
    plan.cost = path.cost;
    for (int k = 0; k < int(path.x.size()); ++k) {
        // On the grid from the first free moment on: its place's cost is drawn already.
        const int j = path.place[std::size_t(k)];
        const StateCost c = j >= 0 ? cells[std::size_t(k * places + j)] : costs.at(k, path.x[std::size_t(k)]);
        plan.heroHit = plan.heroHit || c.death;
        plan.guardsLost += c.guards;
        plan.recruits += c.recruits;
    }
    plan.target = path.x[std::size_t(std::min(int(path.x.size()) - 1, freeFrom + 2))];
    return plan;
}

}  // namespace escort::bot
