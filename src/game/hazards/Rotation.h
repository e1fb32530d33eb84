#pragma once

#include "engine/audio/SoundName.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// A spinning hazard: two full turns a second about its own X axis (or Y, with cil) until the
// first slot collider touches it, then it stands still for good.
class Rotation final : public Behaviour {
public:
    bool pro = false;  // stopped
    bool cil = false;  // true: spins about its own Y axis
    bool proRot = false;  // never spins while set
    SoundName hitSound;

    static void describe(TypeBuilder<Rotation>& t)
    {
        t.field("pro", &Rotation::pro)
            .field("cil", &Rotation::cil)
            .field("proRot", &Rotation::proRot)
            .field("hitSound", &Rotation::hitSound);
    }

    void onFrameTick() override;
    void onTriggerContact(Collider& other) override;
};

}  // namespace escort
