#pragma once
// What a tap on a look in the shop does to the saved state. A look not yet bought is paid for
// and put on in one batch of writes: the money, the looks bought and the look worn are kept
// together, all three or none, however the game ends. Nothing else of the save is touched.

#include <cstdint>

#include "engine/store/KeyValueStore.h"
#include "shop/Look.h"

namespace escort {

struct LookOnSale {
    LookNumber number;
    Wearer wearer = Wearer::Hero;
    std::int32_t price = 0;  // in saved money; below 0 counts as 0, never a gift
};

enum class ShopAnswer {
    AlreadyOn,  // it is what the wearer has on: nothing written
    PutOn,  // bought before, or their own: put on again, one write
    Bought,  // paid for and put on, in one batch
    TooDear,  // the money saved cannot pay for it: nothing written
};

bool isBought(const KeyValueStore& store, LookNumber look);

// The look a wearer has on: the one saved, if it was bought; their own for a save that names a
// look never bought or no look at all.
LookNumber wornBy(const KeyValueStore& store, Wearer wearer);

ShopAnswer buyOrPutOn(KeyValueStore& store, const LookOnSale& look);

}  // namespace escort
