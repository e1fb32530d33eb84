#pragma once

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

    static void describe(TypeBuilder<Patron>& t)
    {
        t.field("EndPoint", &Patron::EndPoint).field("speed", &Patron::speed).field("vzr", &Patron::vzr);
    }

    void onPhysicsTick() override;
    void onTriggerContact(Collider& other) override;

private:
    void stop();
};

}  // namespace escort
