#pragma once

#include <cstdint>

#include "dome/Field.h"
#include "engine/audio/SoundName.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// One panel of the bonus ladder after the main stretch. Each time the hero runs into any panel
// the dome's multiplier climbs one rung of the ladder (dome/Ladder.h).
class BonusPanel final : public Behaviour {
public:
    Ref<Field> field;
    SoundName rungSound;  // each rung climbed; climbs with the ladder

    static void describe(TypeBuilder<BonusPanel>& t);

    void onTriggerContact(Collider& other) override;
};

}  // namespace escort
