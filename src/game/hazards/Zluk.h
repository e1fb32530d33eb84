#pragma once

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "hazards/KuchaZluk.h"

namespace escort {

// One member's contact volume. The first guard's slot collider to touch it freezes the member
// and stops the whole mob; each member reacts once.
class Zluk final : public Behaviour {
public:
    ObjectRef veter;
    ObjectRef zluk;  // the member's figure
    ObjectRef ydar;  // the hit effect
    Ref<KuchaZluk> kz;
    ObjectRef plach;  // the crying sign
    ObjectRef zlo;  // the angry sign
    Ref<AnimationPlayer> smail;

    static void describe(TypeBuilder<Zluk>& t)
    {
        t.field("veter", &Zluk::veter)
            .field("zluk", &Zluk::zluk)
            .field("ydar", &Zluk::ydar)
            .field("kz", &Zluk::kz)
            .field("plach", &Zluk::plach)
            .field("zlo", &Zluk::zlo)
            .field("smail", &Zluk::smail)
            .method<&Zluk::Fin>("Fin");
    }

    void onTriggerContact(Collider& other) override;
    // 0.3 s after the touch: the crying clip.
    void Fin();
};

}  // namespace escort
