#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "run/MyHero.h"

namespace escort {

// Stops the hero's run once the level is lost, as the runner's end gate does at a wall: in the
// dome level nothing else would, and the road, its towers and the bonus ladder would go on
// sliding past under the defeat menu. A won level rides on behind its result screen.
class StopOnDefeat final : public Behaviour {
public:
    Ref<MyHero> mh;

    static void describe(TypeBuilder<StopOnDefeat>& t) { t.field("mh", &StopOnDefeat::mh); }

    void onFrameTick() override;
};

}  // namespace escort
