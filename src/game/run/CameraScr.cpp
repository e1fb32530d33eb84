#include "run/CameraScr.h"

#include <algorithm>

#include "engine/Engine.h"

namespace escort {

namespace {
const bool registered = registerComponent<CameraScr>("CameraScr");
}

void CameraScr::onFirstFrame()
{
    offset = object().position() - hero->position();
}

void CameraScr::onPhysicsTick()
{
    trans = hero->position() + offset;
    const Vec3 p = object().position();
    // The fixed factor 2 x step, not smoothSpeed: each tick closes that share of the gap.
    const float t = std::clamp(2.0f * engine().clock().frameTime(), 0.0f, 1.0f);
    object().setPosition(p + (trans - p) * t);
}

}  // namespace escort
