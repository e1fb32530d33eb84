/*
 * Turns the object in steps scaled by frame time until a "slot" contact sets stopped, which
 * nothing here clears.
 */
#include "hazards/Rotation.h"

#include "engine/Engine.h"
#include "engine/physics/Collider.h"

namespace escort {

namespace {
const bool registered = registerComponent<Rotation>("Rotation");
constexpr float kDegreesPerSecond = 720.0f;
}  // namespace

void Rotation::onFrameTick()
{
    if (stopped || neverSpins) return;
    // A frame of 1/60 s gives 12 degrees.
    const float turn = kDegreesPerSecond * engine().clock().frameTime();
    object().rotate(aboutY ? Vec3(0.0f, turn, 0.0f) : Vec3(turn, 0.0f, 0.0f));
}

void Rotation::onTriggerContact(Collider& other)
{
    if (other.object().tag() != "slot") return;
    // Switched off so that later touches don't play the sound again.
    object().component<BoxCollider>().setEnabled(false);
    stopped = true;
    engine().audio().play(hitSound);
}

}  // namespace escort
