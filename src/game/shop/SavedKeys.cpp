// The shop's keys registered beside the level types' own, so that the tools that list the saved
// state list them too.
#include "shop/SavedKeys.h"

#include "levels/LevelType.h"

namespace escort {

namespace {
const bool registered = registerSavedKeys({kShopKeys.begin(), kShopKeys.end()});
}

}  // namespace escort
