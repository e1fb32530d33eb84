#include "results/EASY.h"

#include "engine/core/Engine.h"

namespace escort {

namespace {
const bool registered = registerComponent<EASY>("EASY");
}

// Absent keys only, in this order; a present key keeps its value, whatever it is.
void EASY::onCreate()
{
    KeyValueStore& store = engine().store();
    if (!store.has("money")) store.write("money", 0);
    if (!store.has("level")) store.write("level", 1);
    if (!store.has("vibro")) store.write("vibro", 1);
    if (!store.has("sound")) store.write("sound", 1);
}

}  // namespace escort
