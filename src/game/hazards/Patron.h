#pragma once

#include "engine/audio/Pulse.h"
#include "engine/audio/SoundName.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// A shooter's bullet: flies to EndPoint and stops at the first slot collider (or anything
// tagged "gib") that it meets, invisible, with its hit effect showing. Its collider stays on, so
// a stopped bullet is still a trigger where it lies.
class Patron final : public Behaviour {
public:
    ObjectRef EndPoint;
    float speed = 0.0f;
    ObjectRef vzr;  // the hit effect
    SoundName hitSound;  // the first stop, on the squad or on anything else
    Pulse hitPulse = Pulse::None;  // the first stop on the squad

    static void describe(TypeBuilder<Patron>& t)
    {
        t.field("EndPoint", &Patron::EndPoint)
            .field("speed", &Patron::speed)
            .field("vzr", &Patron::vzr)
            .field("hitSound", &Patron::hitSound)
            .field("hitPulse", &Patron::hitPulse);
    }

    void onPhysicsTick() override;
    void onTriggerContact(Collider& other) override;

private:
    // True for the stop that ends the flight: a stopped bullet still meets what passes it.
    bool stop();
};

}  // namespace escort
