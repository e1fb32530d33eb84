#include "results/LevelLost.h"

#include "engine/render/PoseTable.h"
#include "results/FINISH_MENU.h"

namespace escort {

namespace {

// The drawing is told when a figure in the ready stance falls: while the level on screen is
// lost. The look poses the fall; the rule is the result's to know.
bool lostNow(Engine&)
{
    return levelLost();
}

const bool registered = render::registerFallRule("dead", &lostNow);

}  // namespace

bool levelLost()
{
    const SceneObject* menu = FINISH_MENU::me.get();
    if (menu == nullptr) return false;
    const FINISH_MENU* finish = menu->findComponent<FINISH_MENU>();
    return finish != nullptr && finish->level_lost;
}

bool levelEnded()
{
    const SceneObject* menu = FINISH_MENU::me.get();
    if (menu == nullptr) return false;
    const FINISH_MENU* finish = menu->findComponent<FINISH_MENU>();
    return finish != nullptr && finish->level_ended;
}

}  // namespace escort
