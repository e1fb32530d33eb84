#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace escort::sprint {

// The sprinter: stands still until the start control is pressed, then runs down the road while
// the finger steers him sideways, and wins the sprint at the finish line with his coins at a
// multiplier of 2.
class SprintHero final : public Behaviour {
public:
    float speed = 0.0f;  // forward, units a second
    float finish = 0.0f;  // the z of the finish line
    float side = 0.0f;  // sideways units for each pixel the finger slides
    std::int32_t coins = 0;  // the sprint's money
    ObjectRef start;  // the start control, hidden once pressed
    Vec3 lastSeen{0.0f};  // where the finger was at the last tick while held
    bool running = false;
    bool finished = false;

    static void describe(TypeBuilder<SprintHero>& t);

    void onFirstFrame() override;
    void onPhysicsTick() override;

    void go();
};

}  // namespace escort::sprint
