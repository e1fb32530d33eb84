#include "dome/Tower.h"

#include "engine/Engine.h"
#include "engine/physics/Collider.h"

namespace escort {

namespace {
const bool registered = registerComponent<Tower>("Tower");
}

void Tower::describe(TypeBuilder<Tower>& t)
{
    t.field("det", &Tower::det)
        .field("baz", &Tower::baz)
        .field("vzrBash", &Tower::vzrBash)
        .field("bazuka", &Tower::bazuka)
        .field("rg", &Tower::rg)
        .field("x", &Tower::blastShown)
        .field("blastSound", &Tower::blastSound)
        .field("blastPulse", &Tower::blastPulse);
}

// Kinematic whatever the scene set: the tower stands until the dome reaches it.
void Tower::onFirstFrame()
{
    for (const Ref<RigidBody>& body : rg) body->setKinematic(true);
}

void Tower::onTriggerContact(Collider& other)
{
    if (other.object().name() != "Field") return;
    for (const Ref<RigidBody>& body : rg) body->setKinematic(false);
    for (std::size_t i = 0; i < kPieces; ++i) {
        SceneObject& piece = *at(det, i);
        piece.component<CapsuleCollider>().setEnabled(true);
        piece.component<RigidBody>().setUseGravity(true);
    }
    // A second meeting loosens the pieces again but shows no second blast.
    if (!blastShown) {
        vzrBash->setActive(true);
        blastShown = true;
        engine().audio().play(blastSound);
        engine().pulses().pulse(blastPulse);
    }
    // Removed at the first meeting; a later one finds them gone and leaves it at that.
    if (SceneObject* base = baz.get()) engine().destroy(*base);
    if (SceneObject* gun = bazuka.get()) engine().destroy(*gun);
}

}  // namespace escort
