#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// A bazooka on a tower: fires a copy of its bullet template every `y` physics ticks, `y` drawn
// at the start, from its own place and facing.
class Bazuka final : public Behaviour {
public:
    std::vector<ObjectRef> patron;  // entry 0: the bullet template
    std::int32_t ticks = 0;  // physics ticks since the start
    std::int32_t period = 0;  // firing period in physics ticks

    static void describe(TypeBuilder<Bazuka>& t);

    void onFirstFrame() override;
    void onPhysicsTick() override;
};

}  // namespace escort
