#include "hazards/Rotation.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace escort {

namespace {
const bool registered = registerComponent<Rotation>("Rotation");
constexpr float kDegreesPerSecond = 720.0f;
}  // namespace

void Rotation::onFrameTick()
{
    if (pro || proRot) return;
    const float turn = kDegreesPerSecond * engine().clock().frameTime();
    object().rotate(cil ? Vec3(0.0f, turn, 0.0f) : Vec3(turn, 0.0f, 0.0f));
}

void Rotation::onTriggerContact(Collider& other)
{
    if (other.object().tag() != "slot") return;
    object().component<BoxCollider>().setEnabled(false);
    pro = true;
    engine().audio().play(hitSound);
}

}  // namespace escort
