#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/SoundName.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// A shooter. Set off once by the hero ("HeroMax") entering its trigger, it fires five bursts of
// five bullets, copies of its bullet model, and lights one shot effect per shot.
class strelok final : public Behaviour {
public:
    std::vector<ObjectRef> patron;  // entry 0: the bullet model every shot copies
    std::vector<ObjectRef> vistrel;  // shot effects, one per shot over the whole salvo
    ObjectRef pat;  // the bullet fired last
    bool strStrelba = false;
    std::int32_t x = 0;  // shots of the current burst
    std::int32_t y = 0;  // bursts done; above 4 the salvo is over
    std::int32_t v = 0;  // shots in all: the next shot effect
    ObjectRef EndPoint;
    SoundName shotSound;

    static void describe(TypeBuilder<strelok>& t)
    {
        t.field("patron", &strelok::patron)
            .field("vistrel", &strelok::vistrel)
            .field("pat", &strelok::pat)
            .field("strStrelba", &strelok::strStrelba)
            .field("x", &strelok::x)
            .field("y", &strelok::y)
            .field("v", &strelok::v)
            .field("EndPoint", &strelok::EndPoint)
            .field("shotSound", &strelok::shotSound)
            .method<&strelok::StrelbaOchered>("StrelbaOchered");
    }

    void onTriggerContact(Collider& other) override;
    // One step of the salvo: a shot, or the pause after a burst. Calls itself again by name.
    void StrelbaOchered();
};

}  // namespace escort
