#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// Marks the finish light of the result screen, so the coin shower can send it away a second
// after the shower starts.
class LightScript final : public Behaviour {
public:
    // The last finish light that ran its first frame; kept even after that light is gone.
    static ObjectRef me;

    static void describe(TypeBuilder<LightScript>& t);

    void onFirstFrame() override;

    // Starts the light's disappear animation at its next frame tick.
    void DES();
};

}  // namespace escort
