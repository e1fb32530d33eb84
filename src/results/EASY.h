#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// The level result facade, held by every game scene. Its creation hook writes the saved-state
// defaults, so they are in place before any first-frame hook reads them.
class EASY final : public Behaviour {
public:
    static void describe(TypeBuilder<EASY>&) {}

    void onCreate() override;
};

}  // namespace escort
