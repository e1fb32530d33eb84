#pragma once

#include <vector>

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/audio/SoundName.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "run/MyHero.h"

namespace escort {

// An angry mob. Set off once by the hero ("Hero" or "HeroMax") entering its trigger, it runs
// to EndPoint until a guard touches one of its members (Zluk).
class KuchaZluk final : public Behaviour {
public:
    Ref<MyHero> mh;
    std::vector<ObjectRef> zluk;  // the members' figures; member 0 swings first
    ObjectRef veter;
    bool beg = false;  // running
    ObjectRef EndPoint;
    float speed = 0.0f;
    Ref<AnimationPlayer> smail;
    ObjectRef zlo;  // the angry sign
    SoundName chargeSound;

    static void describe(TypeBuilder<KuchaZluk>& t)
    {
        t.field("mh", &KuchaZluk::mh)
            .field("zluk", &KuchaZluk::zluk)
            .field("veter", &KuchaZluk::veter)
            .field("beg", &KuchaZluk::beg)
            .field("EndPoint", &KuchaZluk::EndPoint)
            .field("speed", &KuchaZluk::speed)
            .field("smail", &KuchaZluk::smail)
            .field("zlo", &KuchaZluk::zlo)
            .field("chargeSound", &KuchaZluk::chargeSound)
            .method<&KuchaZluk::stop>("stop");
    }

    void onFrameTick() override;
    void onTriggerContact(Collider& other) override;
    // 0.3 s after the start: the first swing and the angry sign.
    void stop();

private:
    void setOff();
};

}  // namespace escort
