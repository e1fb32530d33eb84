#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// The gear button: each press opens or closes the settings panel, its first child.
class Settings_button final : public Behaviour {
public:
    static void describe(TypeBuilder<Settings_button>&) { }

    void onTap() override;
};

}  // namespace escort
