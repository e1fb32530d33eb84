/*
 * Publishes its object once its first frame runs; DES then raises the disappear flag of the
 * FINISH_SIZE on that same object.
 */
#include "results/LightScript.h"

#include "results/FINISH_SIZE.h"

namespace escort {

namespace {
const bool registered = registerComponent<LightScript>("LightScript");
}

ObjectRef LightScript::me;

void LightScript::describe(TypeBuilder<LightScript>& t)
{
    t.method<&LightScript::DES>("DES");
}

void LightScript::onFirstFrame()
{
    me = object();
}

void LightScript::DES()
{
    object().component<FINISH_SIZE>().disappear = true;
}

}  // namespace escort
