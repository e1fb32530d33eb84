#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// Keeps the camera at a fixed offset from the hero, easing toward that spot at every physics
// tick instead of jumping. Only the position changes.
class CameraScr final : public Behaviour {
public:
    ObjectRef hero;
    Vec3 offset{0.0f};
    Vec3 trans{0.0f};
    float smoothSpeed = 100.0f;

    static void describe(TypeBuilder<CameraScr>& t)
    {
        t.field("hero", &CameraScr::hero, Access::Private)
            .field("offset", &CameraScr::offset)
            .field("trans", &CameraScr::trans)
            .field("smoothSpeed", &CameraScr::smoothSpeed);
    }

    void onFirstFrame() override;
    void onPhysicsTick() override;
};

}  // namespace escort
