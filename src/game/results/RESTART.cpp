#include "results/RESTART.h"

#include "engine/Engine.h"
#include "engine/core/WholeNumbers.h"
#include "engine/input/TapCollider.h"
#include "results/FINISH_SIZE.h"
#include "results/SavedKeys.h"
#include "results/TAKE_MONEY.h"

namespace escort {

namespace {
const bool registered = registerComponent<RESTART>("RESTART");
}

void RESTART::describe(TypeBuilder<RESTART>& t)
{
    t.field("give_money", &RESTART::give_money).method<&RESTART::Back>("Back");
}

void RESTART::onTap()
{
    const Vec3 s = object().localScale();
    object().setLocalScale(Vec3(s.x * 0.95f, s.y * 0.95f, s.z));
    // Without its tap box the button cannot be pressed a second time.
    engine().destroy(object().component<TapCollider>());
    invoke("Back", 0.1f);
}

void RESTART::Back()
{
    // Back to the scale of its first frame, not the one before the press.
    const FINISH_SIZE& size = object().component<FINISH_SIZE>();
    object().setLocalScale(Vec3(size.x, size.y, size.z));
    if (give_money) {
        TAKE_MONEY::me->component<TAKE_MONEY>().spray = true;
        KeyValueStore& store = engine().store();
        store.write(kLevelKey, addSaturated(store.read(kLevelKey), 1));
    } else {
        engine().reloadScene();
    }
}

}  // namespace escort
