#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "squad/BotScript.h"

namespace escort {

// The contact probe of one slot of the formation, on its slot collider (tagged "slot"). Turns
// what runs into the slot into the loss or the spending of whichever guard holds the slot now.
class ohrannik final : public Behaviour {
public:
    Ref<BotScript> bs;
    std::int32_t slot = 0;
    bool firstColumn = false;  // true: column 1
    // Bullets counted by this slot collider; the fourth costs the guard of the slot, and no
    // other does. It belongs to the collider, not to the guard, and is never reset.
    std::int32_t bulletHits = 0;

    static void describe(TypeBuilder<ohrannik>& t)
    {
        t.field("bs", &ohrannik::bs)
            .field("num", &ohrannik::slot)
            .field("ryd", &ohrannik::firstColumn)
            .field("pul", &ohrannik::bulletHits);
    }

    void onTriggerContact(Collider& other) override;
};

}  // namespace escort
