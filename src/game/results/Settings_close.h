#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// Closes the settings panel: its close button, and the shade around it that takes a tap
// anywhere outside the panel. The gear still opens and closes it as before.
class Settings_close final : public Behaviour {
public:
    ObjectRef panel;

    static void describe(TypeBuilder<Settings_close>& t) { t.field("panel", &Settings_close::panel); }

    void onTap() override;
};

}  // namespace escort
