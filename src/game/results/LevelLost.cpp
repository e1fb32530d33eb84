#include "results/LevelLost.h"

#include "results/FINISH_MENU.h"

namespace escort {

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
