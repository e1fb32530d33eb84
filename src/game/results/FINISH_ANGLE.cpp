#include "results/FINISH_ANGLE.h"

#include "engine/core/SceneObject.h"

namespace escort {

namespace {
const bool registered = registerComponent<FINISH_ANGLE>("FINISH_ANGLE");
}

void FINISH_ANGLE::describe(TypeBuilder<FINISH_ANGLE>& t)
{
    t.field("x_speed", &FINISH_ANGLE::x_speed)
        .field("y_speed", &FINISH_ANGLE::y_speed)
        .field("z_speed", &FINISH_ANGLE::z_speed)
        .field("x_angle", &FINISH_ANGLE::x_angle, Access::Private)
        .field("y_angle", &FINISH_ANGLE::y_angle, Access::Private)
        .field("z_angle", &FINISH_ANGLE::z_angle, Access::Private);
}

void FINISH_ANGLE::onFirstFrame()
{
    const Vec3 angles = object().localEulerAngles();
    x_angle = angles.x;
    y_angle = angles.y;
    z_angle = angles.z;
}

// The angles are kept here and never wrapped, so reading them back from the rotation cannot
// make the spin drift.
void FINISH_ANGLE::onFrameTick()
{
    x_angle += x_speed;
    y_angle += y_speed;
    z_angle += z_speed;
    object().setLocalEulerAngles(Vec3(x_angle, y_angle, z_angle));
}

}  // namespace escort
