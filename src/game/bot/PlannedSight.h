#pragma once
// A level's sight made of one of the bot's looks at the road (Sight.h) and the planner that
// reads what it saw: how the runner and the dome are played. Every frame it glances at the road;
// the rest of the view is read only when the bot decides, from that frame's glance.

#include "bot/LevelSight.h"
#include "bot/Sight.h"

namespace escort::bot {

template <class View, View (Sight::*Glance)(const Engine&, double), void (Sight::*Describe)(const Engine&, View&) const,
    auto Plan>
class PlannedSight final : public LevelSight {
public:
    LevelLook look(const Engine& engine, double now) override
    {
        engine_ = &engine;
        view_ = (sight_.*Glance)(engine, now);
        return {view_.started, view_.hero.x};
    }
    float plan(float committed, const Steering& steering) override
    {
        (sight_.*Describe)(*engine_, view_);
        return Plan(view_, committed, steering, &search_).target;
    }
    void forget() override { sight_.forget(); }

private:
    Sight sight_;
    View view_;
    const Engine* engine_ = nullptr;  // of the last look
    PathSearch search_;
};

}  // namespace escort::bot
