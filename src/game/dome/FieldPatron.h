#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// A dome pickup. When the dome or a vehicle touches it, it shows its taken effect, hides its
// mesh and becomes a trigger, so that it blocks nothing any more. The dome grows on the same
// contact by itself; the pickup stays where it is.
class FieldPatron final : public Behaviour {
public:
    ObjectRef pov;  // the taken effect

    static void describe(TypeBuilder<FieldPatron>& t);

    void onTriggerContact(Collider& other) override;
};

}  // namespace escort
