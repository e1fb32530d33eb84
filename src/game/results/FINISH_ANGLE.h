#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// The spinner of a result-screen item (the rays behind the banner): a fixed number of degrees
// per frame about each axis, whatever the frame time, so it turns on at a time scale of 0.
class FINISH_ANGLE final : public Behaviour {
public:
    float x_speed = 0.0f;
    float y_speed = 0.0f;
    float z_speed = 0.0f;

    static void describe(TypeBuilder<FINISH_ANGLE>& t);

    void onFirstFrame() override;
    void onFrameTick() override;

private:
    float x_angle = 0.0f;
    float y_angle = 0.0f;
    float z_angle = 0.0f;
};

}  // namespace escort
