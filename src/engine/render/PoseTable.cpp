/*
 * Answers a state's name with its pose or fall function from one shared table, which the register
 * functions fill.
 */
#include "engine/render/PoseTable.h"

namespace escort::render {

namespace {

FigurePose standing(const PoseInput&, float)
{
    return FigurePose{};
}

}  // namespace

PoseTable& PoseTable::instance()
{
    static PoseTable table;
    return table;
}

PoseFunction PoseTable::poseOf(std::string_view state) const
{
    // A state registered with a null pose is handled like an unknown one and goes on to the
    // fallback.
    if (const StatePose* known = find(state); known != nullptr && known->pose != nullptr) return known->pose;
    // Ends at standing, so the caller gets a function to call even with nothing registered.
    return otherwise_ != nullptr ? otherwise_ : &standing;
}

FallRule PoseTable::fallRuleOf(std::string_view state) const
{
    const FallingState* falling = falls_.find(state);
    return falling != nullptr ? falling->falls : nullptr;
}

bool registerPose(std::string state, PoseFunction pose)
{
    PoseTable::instance().add({std::move(state), pose});
    return true;
}

bool registerFallRule(std::string state, FallRule falls)
{
    PoseTable::instance().addFallRule({std::move(state), falls});
    return true;
}

bool registerOtherPose(PoseFunction pose)
{
    PoseTable::instance().setOtherwise(pose);
    return true;
}

}  // namespace escort::render
