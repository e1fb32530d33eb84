#pragma once

#include "engine/audio/SoundName.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// A spinning hazard: two full turns a second about its own X axis (or Y, with cil) until the
// first slot collider touches it, then it stands still for good.
class Rotation final : public Behaviour {
public:
    bool stopped = false;  // stopped
    bool aboutY = false;  // true: spins about its own Y axis
    bool neverSpins = false;  // never spins while set
    SoundName hitSound;

    static void describe(TypeBuilder<Rotation>& t)
    {
        t.field("pro", &Rotation::stopped)
            .field("cil", &Rotation::aboutY)
            .field("proRot", &Rotation::neverSpins)
            .field("hitSound", &Rotation::hitSound);
    }

    void onFrameTick() override;
    void onTriggerContact(Collider& other) override;
};

}  // namespace escort
