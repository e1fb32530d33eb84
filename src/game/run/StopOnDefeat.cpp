/*
 * Sets the hero's speed to zero again on each frame that levelLost() holds.
 */
#include "run/StopOnDefeat.h"

#include "results/LevelLost.h"

namespace escort {

namespace {
const bool registered = registerComponent<StopOnDefeat>("StopOnDefeat");
}

void StopOnDefeat::onFrameTick()
{
    if (levelLost()) mh->speedHero = 0.0f;
}

}  // namespace escort
