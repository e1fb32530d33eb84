#pragma once
// What the autoplay bot has seen of the road in one look: positions and sizes on the ground
// plane (x across the road, z along it), read off what is drawn. Nothing here comes from a
// component's state.

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace escort::bot {

// A footprint on the ground: a box of half sizes, or a disc where `radius` is above 0.
struct Footprint {
    Vec2 centre{0.0f};  // (x, z)
    Vec2 half{0.0f};
    float radius = 0.0f;
    bool overlaps(Vec2 otherCentre, Vec2 otherHalf) const;
    // How far apart it and a box are: below 0 when they overlap.
    float separation(Vec2 otherCentre, Vec2 otherHalf) const;
};

enum class DangerKind {
    Solid,  // a wall: costs every guard that runs into it, kills the hero
    Stoppable,  // spins or charges until the first guard's touch; then harmless
    Shot,  // a shot in flight or where it stopped: costs a slot a quarter of a guard
};

struct Danger {
    DangerKind kind = DangerKind::Solid;
    Footprint at;
    Vec2 velocity{0.0f};  // (x, z) per second
    int group = -1;  // members of one mob: the first touch stops them all
};

// A shooter whose gun is still up: its shots come down the lane at x.
struct FiringLane {
    float x = 0.0f;
    float gunZ = 0.0f;
};

struct RunnerView {
    bool started = false;  // the hero runs
    Vec2 hero{0.0f};
    float heroSpeed = 0.0f;  // forward, per second
    std::vector<Vec2> guards;  // offsets from the hero of the guards running with him
    std::vector<Vec2> recruits;  // guards still waiting on the road
    std::vector<Danger> dangers;
    std::vector<FiringLane> lanes;
};

struct Pickup {
    Vec2 at{0.0f};
    float radius = 0.5f;
    bool grows = false;  // a dome pickup; otherwise a coin
};

struct DomeView {
    bool started = false;
    Vec2 hero{0.0f};
    float heroSpeed = 0.0f;
    float domeRadius = 0.0f;
    Vec2 domeOffset{0.0f};  // dome centre from the hero
    std::vector<Pickup> pickups;
};

}  // namespace escort::bot
