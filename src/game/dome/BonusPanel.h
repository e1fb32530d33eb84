#pragma once

#include <cstdint>

#include "dome/Field.h"
#include "engine/audio/SoundName.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// One panel of the bonus ladder after the main stretch. Each time the hero runs into any panel
// the dome's multiplier climbs one rung: 1, 2, 3, 5, 7, 10, 12, 15, 20, 25.
class BonusPanel final : public Behaviour {
public:
    Ref<Field> field;
    SoundName rungSound;  // each rung climbed; climbs with the ladder

    static void describe(TypeBuilder<BonusPanel>& t);

    void onTriggerContact(Collider& other) override;

    // The rung after `multiplier`; a value off the ladder, the top included, stays where it is.
    static std::int32_t nextRung(std::int32_t multiplier) noexcept;
    // How many rungs above 1 a multiplier stands: 2 is the first; off the ladder, 0.
    static std::int32_t rungOf(std::int32_t multiplier) noexcept;
};

}  // namespace escort
