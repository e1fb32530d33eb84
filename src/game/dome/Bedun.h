#pragma once

#include <vector>

#include "engine/audio/SoundName.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/RigidBody.h"
#include "engine/view/Renderers.h"

namespace escort {

// A bystander of the dome level: stands still, walks forward once the object named "box"
// reaches him, and goes limp and fades to `colBeg` when the dome strikes him.
class Bedun final : public Behaviour {
public:
    Vec3 moveVecHero{0.0f, 0.0f, 1.0f};
    float speedHero = 0.0f;
    bool struck = false;  // struck by the dome
    bool walking = false;  // set walking
    std::vector<Ref<RigidBody>> rg;
    ObjectRef chvet;
    Color colBeg;
    Ref<SkinnedMeshRenderer> meshCupol;
    float lerpTime = 0.0f;
    SoundName knockSound;  // knocked over by the dome, the first time

    static void describe(TypeBuilder<Bedun>& t);

    void onFirstFrame() override;
    void onPhysicsTick() override;
    void onTriggerContact(Collider& other) override;
};

}  // namespace escort
