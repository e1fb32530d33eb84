#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// The scale animator of a result-screen item: pops the item in with an overshoot, shrinks it
// away (and destroys it) when told, and can pulse it. Others drive it only through `appear`
// and `disappear`, and read its rest scale `x`, `y`, `z`.
class FINISH_SIZE final : public Behaviour {
public:
    bool appear = true;
    bool appear_x = true;
    bool appear_y = true;
    bool appear_z = true;
    std::int32_t appear_steps = 10;
    std::int32_t extra_steps = 2;
    bool disappear = false;
    bool disappear_x = true;
    bool disappear_y = true;
    bool disappear_z = true;
    bool destroy = true;
    std::int32_t disappear_steps = 10;
    bool pulse = false;
    bool x_pulse = true;
    bool y_pulse = true;
    bool z_pulse = true;
    float percents_per_step = 0.5f;
    std::int32_t pulse_steps = 10;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static void describe(TypeBuilder<FINISH_SIZE>& t);

    void onFirstFrame() override;
    void onFrameTick() override;

    Routine Appear(float i);
    Routine Disappear(float i);

private:
    void startAppear();
    void startDisappear();
    void pulseStep();

    float adder_x = 0.0f;
    float adder_y = 0.0f;
    float adder_z = 0.0f;
    bool grow = true;
    std::int32_t real_steps = 0;
    bool stop_pulse = false;
    float sizer_x = 0.0f;
    float sizer_y = 0.0f;
    float sizer_z = 0.0f;
};

}  // namespace escort
