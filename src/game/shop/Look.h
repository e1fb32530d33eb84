#pragma once
// A look the shop sells: by its number, for the hero or for the guards. Look 0 of each is their
// own clothes, everyone's from the start; looks 1 to 30 are bought, each once, and then worn or
// taken off as often as the player likes.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/FieldTraits.h"
#include "shop/SavedKeys.h"

namespace escort {

// Who wears a look. Written in files as "hero" or "guard".
enum class Wearer { Hero, Guard };

// The key that keeps which look a wearer has on.
constexpr std::string_view wornKeyOf(Wearer wearer)
{
    return wearer == Wearer::Hero ? kHeroLookKey : kGuardLookKey;
}

// A look's number: 0 for a wearer's own clothes, else 1 to kLastLook, one bit of the looks
// bought each.
struct LookNumber {
    static constexpr std::int32_t kLastLook = 30;
    std::int32_t value = 0;
    friend bool operator==(const LookNumber&, const LookNumber&) = default;
};

template <> struct FieldTraits<Wearer> {
    static void load(Wearer& v, const Json& j, ReferenceResolver&)
    {
        if (!j.is_string()) wrongType("\"hero\" or \"guard\"", j);
        const std::string name = j.get<std::string>();
        if (name == "hero")
            v = Wearer::Hero;
        else if (name == "guard")
            v = Wearer::Guard;
        else
            throw FieldError("\"" + name + "\" wears no look: \"hero\" or \"guard\"");
    }
    static void copy(Wearer& to, const Wearer& from, const CloneMap&) { to = from; }
    static Json dump(const Wearer& v) { return v == Wearer::Hero ? "hero" : "guard"; }
};

template <> struct FieldTraits<LookNumber> {
    static void load(LookNumber& v, const Json& j, ReferenceResolver& resolver)
    {
        std::int32_t n = 0;
        FieldTraits<std::int32_t>::load(n, j, resolver);
        if (n < 0 || n > LookNumber::kLastLook)
            throw FieldError("look " + std::to_string(n) + " has no place among the looks bought: 0 (their own) to " +
                std::to_string(LookNumber::kLastLook));
        v.value = n;
    }
    static void copy(LookNumber& to, const LookNumber& from, const CloneMap&) { to = from; }
    static Json dump(const LookNumber& v) { return v.value; }
};

}  // namespace escort
