/*
 * Registers the component and describes its one field, give_money, by name.
 */
#include "results/RESTART.h"

namespace escort {

namespace {
const bool registered = registerComponent<RESTART>("RESTART");
}

void RESTART::describe(TypeBuilder<RESTART>& t)
{
    t.field("give_money", &RESTART::give_money);
}

}  // namespace escort
