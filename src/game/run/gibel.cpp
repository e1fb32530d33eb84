#include "run/gibel.h"

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/core/WholeNumbers.h"
#include "engine/physics/Collider.h"
#include "results/EASY.h"
#include "run/GAManager.h"
#include "run/SavedKeys.h"

namespace escort {

namespace {
const bool registered = registerComponent<gibel>("gibel");
constexpr float kResultAfter = 1.0f;
}  // namespace

// Three tests, each on its own: one object both deadly and the finish fails the level, and the
// finish then finds it ended.
void gibel::onTriggerContact(Collider& other)
{
    const SceneObject& what = other.object();
    if (what.name() == "proig" && !ended()) fail();
    if (what.name() == "Sphere(Clone)" && !ended()) fail();
    if (what.tag() == "ymn" && !ended()) complete();
}

// Each step needs its reference; a missing one stops here with the steps before kept. Without a
// finish menu the latch is not set, so the next deadly contact tries again.
void gibel::fail()
{
    cel->component<Animator>().enabled = false;  // the hero freezes in his pose
    mh->speedHero = 0.0f;
    EASY::Fail(kResultAfter);
    failLatch = 1;
    GAManager::instance->OnLevelFail(mh->level);
}

void gibel::complete()
{
    cel->component<Animator>().setTrigger("dance");
    mh->speedHero = 0.0f;
    const std::int32_t spent = bs->scoreFinal;
    EASY::Complete(kResultAfter, spent, static_cast<float>(spent));
    completed = true;

    // The counters are kept together: a game killed between two of these writes must not leave
    // a cycle no layout has. A fault at the report keeps the writes before it.
    KeyValueStore& store = engine().store();
    const StoreBatch together(store);
    store.write(kRunnerLevelKey, addSaturated(store.read(kRunnerLevelKey), 1));
    store.write(kRunnerCycleKey, addSaturated(cycleStored(store), 1));
    // The report carries the level just played; the new numbers take effect at the next load.
    GAManager::instance->OnLevelComplete(mh->level);
    // The cycle loaded at the start decides, not the key just written.
    if (mh->levelNum == kLastCycle) store.write(kRunnerCycleKey, 1);
}

// A stored cycle no layout has was played as the cycle the hero loaded: the next one follows
// that, so a damaged save comes back into the round.
std::int32_t gibel::cycleStored(const KeyValueStore& store) const
{
    const std::int32_t stored = store.read(kRunnerCycleKey);
    return stored >= 1 && stored <= kLastCycle ? stored : mh->levelNum;
}

}  // namespace escort
