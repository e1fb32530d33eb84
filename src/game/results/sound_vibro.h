#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// The sound or the vibration switch of the settings panel. It shows the stored setting when it
// starts; a press flips the setting its tag names ("free_tag_1" sound, "free_tag_2"
// vibration), judged by the picture shown, and stores 1 or 0.
class sound_vibro final : public Behaviour {
public:
    bool i_am_sound = true;
    Picture on;
    Picture off;

    static void describe(TypeBuilder<sound_vibro>& t);

    void onFirstFrame() override;
    void onTap() override;

    void Back();
};

}  // namespace escort
