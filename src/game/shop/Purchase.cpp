/*
 * Decides what a tap on a look does to the save, and which look counts as worn. Ownership is one
 * bit per look in a single stored number. wornBy and buyOrPutOn both go through isBought, so a
 * saved look that was never bought is not honoured.
 */
#include "shop/Purchase.h"

#include <algorithm>

#include "results/SavedKeys.h"

namespace escort {

namespace {

// Look 3 gives 8. Callers check isLook first, as a shift by a negative number is undefined.
std::int32_t bitOf(LookNumber look)
{
    return std::int32_t{1} << look.value;
}

bool isLook(LookNumber look)
{
    return look.value >= 0 && look.value <= LookNumber::kLastLook;
}

}  // namespace

bool isBought(const KeyValueStore& store, LookNumber look)
{
    if (look.value == 0) return true;
    return isLook(look) && (store.read(kLooksBoughtKey) & bitOf(look)) != 0;
}

LookNumber wornBy(const KeyValueStore& store, Wearer wearer)
{
    const LookNumber saved{store.read(wornKeyOf(wearer))};
    return isBought(store, saved) ? saved : LookNumber{};
}

ShopAnswer buyOrPutOn(KeyValueStore& store, const LookOnSale& look)
{
    if (!isLook(look.number)) return ShopAnswer::AlreadyOn;
    const std::string_view worn = wornKeyOf(look.wearer);
    if (isBought(store, look.number)) {
        if (wornBy(store, look.wearer) == look.number) return ShopAnswer::AlreadyOn;
        store.write(worn, look.number.value);
        return ShopAnswer::PutOn;
    }
    const std::int32_t price = std::max(look.price, 0);
    // The price is at least 0 and at most the money, so the subtraction below cannot overflow or
    // go negative.
    const std::int32_t money = store.read(kMoneyKey);
    if (money < price) return ShopAnswer::TooDear;
    const StoreBatch together(store);
    store.write(kMoneyKey, money - price);
    store.write(kLooksBoughtKey, store.read(kLooksBoughtKey) | bitOf(look.number));
    store.write(worn, look.number.value);
    return ShopAnswer::Bought;
}

}  // namespace escort
