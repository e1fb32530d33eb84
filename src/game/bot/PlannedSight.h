#pragma once
// A level's sight made of one of the bot's looks at the road (Sight.h) and the planner that
// reads what it saw: how the runner and the dome are played.

#include "bot/LevelSight.h"
#include "bot/Sight.h"

namespace escort::bot {

template <class View, View (Sight::*Look)(const Engine&, double), auto Plan>
class PlannedSight final : public LevelSight {
public:
    LevelLook look(const Engine& engine, double now) override
    {
        view_ = (sight_.*Look)(engine, now);
        return {view_.started, view_.hero.x};
    }
    float plan(float committed, const Steering& steering) override { return Plan(view_, committed, steering).target; }
    void forget() override { sight_.forget(); }

private:
    Sight sight_;
    View view_;
};

}  // namespace escort::bot
