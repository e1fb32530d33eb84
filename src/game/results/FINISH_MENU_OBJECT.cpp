/*
 * Registers a component that only holds data: the finish menu does the waiting, cloning and
 * placing, and each kind of item uses just the fields it needs.
 */
#include "results/FINISH_MENU_OBJECT.h"

namespace escort {

namespace {
const bool registered = registerComponent<FINISH_MENU_OBJECT>("FINISH_MENU_OBJECT");
}

void FINISH_MENU_OBJECT::describe(TypeBuilder<FINISH_MENU_OBJECT>& t)
{
    t.field("position", &FINISH_MENU_OBJECT::position)
        .field("rotation", &FINISH_MENU_OBJECT::rotation)
        .field("size", &FINISH_MENU_OBJECT::size)
        .field("delay", &FINISH_MENU_OBJECT::delay)
        .field("sorting_order", &FINISH_MENU_OBJECT::sorting_order)
        .field("message", &FINISH_MENU_OBJECT::message)
        .field("sound", &FINISH_MENU_OBJECT::sound);
}

}  // namespace escort
