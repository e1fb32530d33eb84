#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/RigidBody.h"
#include "hazards/strelok.h"

namespace escort {

// The trigger volume of a shooter's group. Overrun by a slot collider or by the hero, the group
// falls loose, its gun is hidden, a blast shows and its shooter stops firing.
class strelokZluk final : public Behaviour {
public:
    std::vector<Ref<RigidBody>> zluk;  // kinematic until the group is overrun
    ObjectRef automat;
    ObjectRef vzriv;
    ObjectRef strelok;  // the shooter's object
    Ref<::escort::strelok> st;
    ObjectRef EndPoint;

    static void describe(TypeBuilder<strelokZluk>& t)
    {
        t.field("zluk", &strelokZluk::zluk)
            .field("automat", &strelokZluk::automat)
            .field("vzriv", &strelokZluk::vzriv)
            .field("strelok", &strelokZluk::strelok)
            .field("st", &strelokZluk::st)
            .field("EndPoint", &strelokZluk::EndPoint);
    }

    // Stays on: a later contact repeats the steps, which changes nothing more.
    void onTriggerContact(Collider& other) override;

private:
    void breakUp();
};

}  // namespace escort
