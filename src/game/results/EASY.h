#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// The level result facade, held by every game scene. Its creation hook writes the saved-state
// defaults, so they are in place before any first-frame hook reads them. Every level of either
// type ends through Complete or Fail, which hand the result to the current finish menu.
class EASY final : public Behaviour {
public:
    static void describe(TypeBuilder<EASY>&) { }

    void onCreate() override;

    // Both need a finish menu that has run its first frame: without one they stop the
    // caller's hook with a missing reference.
    static void Complete(float delay, std::int32_t money, float multiplier);
    static void Fail(float delay);
};

}  // namespace escort
