#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/store/KeyValueStore.h"
#include "run/MyHero.h"
#include "squad/BotScript.h"

namespace escort {

// The hero's end gate, on his own trigger. A deadly obstacle ("proig") or a bullet
// ("Sphere(Clone)") fails the level; the finish ("ymn") completes it with the guards spent
// there as money and multiplier, and advances the runner's level counters.
//
// A level ends once: after a failure nothing completes it, after a completion nothing fails it
// or completes it again.
class gibel final : public Behaviour {
public:
    Ref<MyHero> mh;
    ObjectRef cel;  // the figure that dances at the finish
    std::int32_t failLatch = 0;  // 1 once the level has failed
    Ref<BotScript> bs;
    bool completed = false;  // set by the completion; the game's own state

    static void describe(TypeBuilder<gibel>& t)
    {
        t.field("mh", &gibel::mh)
            .field("cel", &gibel::cel)
            .field("x", &gibel::failLatch)
            .field("bs", &gibel::bs)
            .field("completed", &gibel::completed, Access::Runtime);
    }

    void onTriggerContact(Collider& other) override;

private:
    bool ended() const { return failLatch != 0 || completed; }
    void fail();
    void complete();
    std::int32_t cycleStored(const KeyValueStore& store) const;
};

}  // namespace escort
