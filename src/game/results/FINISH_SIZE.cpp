/*
 * Animates an object's local scale in small relative steps. The first frame records the rest
 * scale, and from then on each tick runs the pulse and checks the `appear` and `disappear` flags,
 * which start a batch of routines, one per step, each waiting for its own turn. Step 0 of a batch
 * clears its flag, holds the pulse back and works out the step size that the later steps share
 * through the sizers.
 */
#include "results/FINISH_SIZE.h"

#include "engine/Engine.h"

namespace escort {

namespace {
const bool registered = registerComponent<FINISH_SIZE>("FINISH_SIZE");

constexpr float kScaleStep = 0.02f;  // seconds between two steps of an appear or disappear
}  // namespace

void FINISH_SIZE::describe(TypeBuilder<FINISH_SIZE>& t)
{
    t.field("appear", &FINISH_SIZE::appear)
        .field("appear_x", &FINISH_SIZE::appear_x)
        .field("appear_y", &FINISH_SIZE::appear_y)
        .field("appear_z", &FINISH_SIZE::appear_z)
        .field("appear_steps", &FINISH_SIZE::appear_steps)
        .field("extra_steps", &FINISH_SIZE::extra_steps)
        .field("disappear", &FINISH_SIZE::disappear)
        .field("disappear_x", &FINISH_SIZE::disappear_x)
        .field("disappear_y", &FINISH_SIZE::disappear_y)
        .field("disappear_z", &FINISH_SIZE::disappear_z)
        .field("destroy", &FINISH_SIZE::destroy)
        .field("disappear_steps", &FINISH_SIZE::disappear_steps)
        .field("pulse", &FINISH_SIZE::pulse)
        .field("x_pulse", &FINISH_SIZE::x_pulse)
        .field("y_pulse", &FINISH_SIZE::y_pulse)
        .field("z_pulse", &FINISH_SIZE::z_pulse)
        .field("percents_per_step", &FINISH_SIZE::percents_per_step)
        .field("pulse_steps", &FINISH_SIZE::pulse_steps)
        .field("x", &FINISH_SIZE::x)
        .field("y", &FINISH_SIZE::y)
        .field("z", &FINISH_SIZE::z)
        .field("adder_x", &FINISH_SIZE::adder_x, Access::Private)
        .field("adder_y", &FINISH_SIZE::adder_y, Access::Private)
        .field("adder_z", &FINISH_SIZE::adder_z, Access::Private)
        .field("grow", &FINISH_SIZE::grow, Access::Private)
        .field("real_steps", &FINISH_SIZE::real_steps, Access::Private)
        .field("stop_pulse", &FINISH_SIZE::stop_pulse, Access::Private)
        .field("sizer_x", &FINISH_SIZE::sizer_x, Access::Private)
        .field("sizer_y", &FINISH_SIZE::sizer_y, Access::Private)
        .field("sizer_z", &FINISH_SIZE::sizer_z, Access::Private);
}

void FINISH_SIZE::onFirstFrame()
{
    // The rest scale is taken here whatever the scene gave: the restart button springs back to it.
    const Vec3 rest = object().localScale();
    x = rest.x;
    y = rest.y;
    z = rest.z;
    // The pulse step is a percentage of the rest scale: at a scale of 120 and 0.5 percent, each
    // frame moves it by 0.6.
    adder_x = x / 100.0f * percents_per_step;
    adder_y = y / 100.0f * percents_per_step;
    adder_z = z / 100.0f * percents_per_step;
    if (appear) startAppear();
    if (disappear) startDisappear();
}

void FINISH_SIZE::onFrameTick()
{
    if (pulse && !stop_pulse) pulseStep();
    if (appear) startAppear();
    if (disappear) startDisappear();
}

// Starts one routine per step, growth and overshoot together: the defaults of 10 and 2 give 14,
// spread over 0.26 s. The check also keeps Appear from dividing by zero steps.
void FINISH_SIZE::startAppear()
{
    // Fewer than one growth step has nothing to grow through: the item simply keeps its size.
    const std::int32_t count = appear_steps + 2 * extra_steps;
    if (appear_steps < 1 || count < 1) {
        appear = false;
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) startRoutine(Appear(float(i)));
}

void FINISH_SIZE::startDisappear()
{
    // Fewer than one shrink step: the item is gone at once.
    if (disappear_steps < 1) {
        stop_pulse = true;
        disappear = false;
        Vec3 s = object().localScale();
        if (disappear_x) s.x = 0.0f;
        if (disappear_y) s.y = 0.0f;
        if (disappear_z) s.z = 0.0f;
        object().setLocalScale(s);
        if (destroy) engine().destroy(object());
        return;
    }
    for (std::int32_t i = 0; i < disappear_steps; ++i) startRoutine(Disappear(float(i)));
}

// Moves one step per frame, so its pace follows the frame rate. `real_steps` swings between plus
// and minus `pulse_steps`: with the defaults the scale climbs to 105 percent of rest, falls to 95
// and returns, 40 frames for a full wave.
void FINISH_SIZE::pulseStep()
{
    // With no steps to either side there is no wave to run.
    if (pulse_steps < 1) return;
    const Vec3 step{x_pulse ? adder_x : 0.0f, y_pulse ? adder_y : 0.0f, z_pulse ? adder_z : 0.0f};
    if (grow) {
        object().setLocalScale(object().localScale() + step);
        ++real_steps;
        if (real_steps == pulse_steps) grow = false;
    } else {
        object().setLocalScale(object().localScale() - step);
        --real_steps;
        if (real_steps == -pulse_steps) grow = true;
    }
}

// Steps up to `appear_steps + extra_steps` grow, and the last `extra_steps` shrink back. From a
// scale of 120 with the defaults, the sizer is 12: steps 0 to 11 reach 144, then steps 12 and 13
// return to 120. The half offsets in the comparisons keep whole step numbers held as floats clear
// of the boundary.
Routine FINISH_SIZE::Appear(float i)
{
    if (i < 0.5f) {
        // The pulse is held until the last step, since its changes would mix into the growth.
        // Clearing the flag keeps the next tick from starting a second batch.
        stop_pulse = true;
        appear = false;
        Vec3 s = object().localScale();
        if (appear_x) {
            sizer_x = s.x / float(appear_steps);
            s.x = 0.0f;
        }
        if (appear_y) {
            sizer_y = s.y / float(appear_steps);
            s.y = 0.0f;
        }
        if (appear_z) {
            sizer_z = s.z / float(appear_steps);
            s.z = 0.0f;
        }
        object().setLocalScale(s);
    }
    co_await Wait{i * kScaleStep};
    // The sizers are read now, not at the start: a disappear begun meanwhile shares them.
    const float sign = i > float(appear_steps + extra_steps) - 0.5f ? -1.0f : 1.0f;
    Vec3 s = object().localScale();
    if (appear_x) s.x += sign * sizer_x;
    if (appear_y) s.y += sign * sizer_y;
    if (appear_z) s.z += sign * sizer_z;
    object().setLocalScale(s);
    if (i > float(appear_steps + 2 * extra_steps) - 1.5f) stop_pulse = false;
}

// Divides the scale found at step 0, not the rest scale, so the steps together bring the chosen
// axes to about zero from whatever size the item has then. The pulse stays stopped afterwards, as
// only the end of an appear releases it.
Routine FINISH_SIZE::Disappear(float i)
{
    if (i < 0.5f) {
        stop_pulse = true;
        disappear = false;
        const Vec3 s = object().localScale();
        if (disappear_x) sizer_x = s.x / float(disappear_steps);
        if (disappear_y) sizer_y = s.y / float(disappear_steps);
        if (disappear_z) sizer_z = s.z / float(disappear_steps);
    }
    co_await Wait{i * kScaleStep};
    Vec3 s = object().localScale();
    if (disappear_x) s.x -= sizer_x;
    if (disappear_y) s.y -= sizer_y;
    if (disappear_z) s.z -= sizer_z;
    object().setLocalScale(s);
    // Only the last step destroys the object; with `destroy` off it stays in the scene at its
    // shrunken scale.
    if (i > float(disappear_steps) - 1.5f && destroy) engine().destroy(object());
}

}  // namespace escort
