#pragma once

#include "engine/audio/SoundName.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// A 2D box in the object's own x-y plane that a finger can press. On a canvas it is measured in
// canvas space; in the 3D world it is seen through the main camera. Pressing it plays its
// sound, then runs the tap hook of every behaviour on its object.
class TapCollider final : public Component {
public:
    bool enabled = true;
    Vec2 size{1.0f, 1.0f};
    Vec2 offset{0.0f, 0.0f};
    SoundName sound;

    static void describe(TypeBuilder<TapCollider>& t)
    {
        t.field("enabled", &TapCollider::enabled)
            .field("size", &TapCollider::size)
            .field("offset", &TapCollider::offset)
            .field("sound", &TapCollider::sound);
    }
};

}  // namespace escort
