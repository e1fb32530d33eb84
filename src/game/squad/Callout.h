#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// A sign in the world that says what just happened ("+1", "-1"): it rises `rise` units over
// `seconds`, fading out over the last third of them, and then it is gone.
class Callout final : public Behaviour {
public:
    float rise = 1.2f;
    float seconds = 0.8f;

    static void describe(TypeBuilder<Callout>& t);

    void onFirstFrame() override;
    void onFrameTick() override;

private:
    Vec3 from_{0.0f};
    float shown_ = 0.0f;
    float opacity_ = 1.0f;
};

}  // namespace escort
