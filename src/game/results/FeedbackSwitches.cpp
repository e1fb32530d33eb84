/*
 * Copies the two saved switches into the engine, where any stored value but zero means on.
 */
#include "results/FeedbackSwitches.h"

#include "engine/Engine.h"
#include "results/SavedKeys.h"

namespace escort {

void followFeedbackSwitches(Engine& engine)
{
    KeyValueStore& store = engine.store();
    engine.audio().setOn(store.read(kSoundKey) != 0);
    engine.pulses().setOn(store.read(kVibroKey) != 0);
}

}  // namespace escort
