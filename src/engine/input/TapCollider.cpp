/*
 * Registers TapCollider by name as a side effect of initializing a constant.
 */
#include "engine/input/TapCollider.h"

namespace escort {
namespace {
const bool registered = registerComponent<TapCollider>("TapCollider");
}
}  // namespace escort
