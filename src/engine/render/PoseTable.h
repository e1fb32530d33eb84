#pragma once
// The poses the game gives its figures, by animator state: the game registers each state it
// triggers with the function that poses a figure in it, and one pose for every other state
// (the animator's starting one among them). A state may also have a fall rule, registered
// apart from its pose by the part of the game that knows when it holds (the look poses the
// figure; the rules of a level say when it is lost): while the rule holds, a figure in that
// state is falling, and its pose is told for how long (PoseInput::fallTime). The rule is asked
// once a frame, with the engine, so it reads the game's own state.

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FigurePose.h"
#include "engine/render/NamedTable.h"

namespace escort {
class Engine;
}

namespace escort::render {

// The pose of a figure `time` seconds into its state.
using PoseFunction = FigurePose (*)(const PoseInput& in, float time);
using FallRule = bool (*)(Engine& engine);

struct StatePose {
    std::string state;
    PoseFunction pose = nullptr;
};

struct FallingState {
    std::string state;
    FallRule falls = nullptr;
};

class PoseTable {
public:
    static PoseTable& instance();

    // A second registration of a state takes its place.
    void add(StatePose entry) { states_.add(std::move(entry)); }
    void addFallRule(FallingState entry) { falls_.add(std::move(entry)); }
    void setOtherwise(PoseFunction pose) { otherwise_ = pose; }

    // nullptr for a state the game did not register.
    const StatePose* find(std::string_view state) const { return states_.find(state); }
    // The state's pose, or the one for every other state; a plain standing pose when the game
    // registered neither.
    PoseFunction poseOf(std::string_view state) const;
    // The rule a figure in `state` falls by; none: the state never falls, and leaving it for
    // one ends a fall.
    FallRule fallRuleOf(std::string_view state) const;

private:
    NamedTable<StatePose, &StatePose::state> states_;
    NamedTable<FallingState, &FallingState::state> falls_;
    PoseFunction otherwise_ = nullptr;
};

// For a namespace-scope `const bool registered = ...` in the game's look.
bool registerPose(std::string state, PoseFunction pose);
bool registerFallRule(std::string state, FallRule falls);
bool registerOtherPose(PoseFunction pose);

}  // namespace escort::render
