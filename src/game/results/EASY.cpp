#include "results/EASY.h"

#include "engine/Engine.h"
#include "results/FINISH_MENU.h"
#include "results/FeedbackSwitches.h"
#include "results/ResultLine.h"
#include "results/SavedKeys.h"

namespace escort {

namespace {
const bool registered = registerComponent<EASY>("EASY");

void result(bool completed, float delay, std::int32_t money, float multiplier)
{
    SceneObject& menuObject = *FINISH_MENU::me;
    traceResult(menuObject.engine()->trace(), completed, delay, money, multiplier);
    FINISH_MENU& menu = menuObject.component<FINISH_MENU>();
    menu.level_lost = !completed;
    menu.level_ended = true;
    menu.startRoutine(menu.Finish2(completed, delay, money, multiplier));
}
}  // namespace

// Absent keys only, in this order; a present key keeps its value, whatever it is. A first boot
// keeps all four or none.
void EASY::onCreate()
{
    KeyValueStore& store = engine().store();
    const StoreBatch together(store);
    if (!store.has(kMoneyKey)) store.write(kMoneyKey, 0);
    if (!store.has(kLevelKey)) store.write(kLevelKey, 1);
    if (!store.has(kVibroKey)) store.write(kVibroKey, 1);
    if (!store.has(kSoundKey)) store.write(kSoundKey, 1);
    followFeedbackSwitches(engine());
}

void EASY::Complete(float delay, std::int32_t money, float multiplier)
{
    result(true, delay, money, multiplier);
}

void EASY::Fail(float delay)
{
    result(false, delay, 0, 0.0f);
}

}  // namespace escort
