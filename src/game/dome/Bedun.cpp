/*
 * Trigger contacts set two flags and the physics tick acts on them: one starts the walk, the other
 * stops it for good and lets the colour fade.
 */
#include "dome/Bedun.h"

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"

namespace escort {

namespace {
const bool registered = registerComponent<Bedun>("Bedun");
}

void Bedun::describe(TypeBuilder<Bedun>& t)
{
    t.field("moveVecHero", &Bedun::moveVecHero, Access::Runtime)
        .field("speedHero", &Bedun::speedHero)
        .field("pro", &Bedun::struck)
        .field("pro2", &Bedun::walking)
        .field("rg", &Bedun::rg)
        .field("chvet", &Bedun::chvet)
        .field("colBeg", &Bedun::colBeg, Access::Private)
        .field("meshCupol", &Bedun::meshCupol, Access::Private)
        .field("lerpTime", &Bedun::lerpTime, Access::Private)
        .field("knockSound", &Bedun::knockSound);
}

void Bedun::onFirstFrame()
{
    // Kinematic bodies ignore forces, so the limbs stay put until the strike frees them.
    for (const Ref<RigidBody>& body : rg) body->setKinematic(true);
    meshCupol = chvet->component<SkinnedMeshRenderer>();
}

void Bedun::onPhysicsTick()
{
    // A struck bystander only fades; he never walks again.
    if (struck) {
        // Blends from the current colour, so each tick closes the same share of what is left: at
        // 0.1, 10% of the gap, then 9%.
        meshCupol->color = lerp(meshCupol->color, colBeg, lerpTime);
        return;
    }
    if (walking) object().translate(moveVecHero * speedHero * engine().clock().frameTime());
}

void Bedun::onTriggerContact(Collider& other)
{
    const std::string& name = other.object().name();
    if (name == "Field") {
        // Tested before the flag is set below, so a repeated contact stays silent.
        if (!struck) engine().audio().play(knockSound);
        for (const Ref<RigidBody>& body : rg) body->setKinematic(false);
        struck = true;
        object().component<Animator>().enabled = false;
    }
    if (name == "box") walking = true;
}

}  // namespace escort
