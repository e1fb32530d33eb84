#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// A bazooka's bullet: flies straight ahead along its own +z and is gone after `lifetime`
// seconds of scaled time. The dome only blinks when one enters it.
class BulletFlight final : public Behaviour {
public:
    float speed = 0.0f;  // world units per second
    float lifetime = 0.0f;  // seconds
    float age = 0.0f;

    static void describe(TypeBuilder<BulletFlight>& t);

    void onPhysicsTick() override;
};

}  // namespace escort
