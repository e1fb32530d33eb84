#include "results/FeedbackSwitches.h"

#include "engine/core/Engine.h"

namespace escort {

void followFeedbackSwitches(Engine& engine)
{
    KeyValueStore& store = engine.store();
    engine.audio().setOn(store.read("sound") != 0);
    engine.pulses().setOn(store.read("vibro") != 0);
}

}  // namespace escort
