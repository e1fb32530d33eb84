#pragma once

#include "dome/Field.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// What wears the dome down: lowers its size at a steady rate, in units per second of scaled
// time, and applies its local scale. Pickups are what keep it up; once the run is over
// (the dome's run over) it stops, so a dome kept at the top of the ladder keeps its size.
class FieldShrink final : public Behaviour {
public:
    Ref<Field> field;
    float rate = 0.0f;

    static void describe(TypeBuilder<FieldShrink>& t);

    void onPhysicsTick() override;
};

}  // namespace escort
