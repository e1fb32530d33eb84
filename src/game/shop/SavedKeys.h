#pragma once

#include <array>
#include <string_view>

namespace escort {

// The shop's own keys of the saved state, each spelt once. Only a purchase or a change of look
// in the shop writes them, and a purchase writes them together with the money it takes
// (shop/Purchase.h); no level reads or writes them. Absent, each reads 0: nothing bought, the
// hero and the guards in their own clothes.
//
// The looks bought, one bit each: look n (1 to 30) is bit n.
inline constexpr std::string_view kLooksBoughtKey = "looksBought";
// The look the hero wears, and the one the guards wear: 0 their own.
inline constexpr std::string_view kHeroLookKey = "heroLook";
inline constexpr std::string_view kGuardLookKey = "guardLook";

inline constexpr std::array<std::string_view, 3> kShopKeys{kLooksBoughtKey, kHeroLookKey, kGuardLookKey};

}  // namespace escort
