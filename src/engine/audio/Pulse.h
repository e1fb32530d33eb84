#pragma once

#include <string_view>

#include "engine/core/FieldTraits.h"

namespace escort {

// A feedback pulse the hand feels: a short tick, a medium knock or a strong thump.
enum class Pulse { None, Short, Medium, Strong };

// "short", "medium", "strong"; "none" for Pulse::None.
std::string_view pulseName(Pulse pulse) noexcept;

template <> struct FieldTraits<Pulse> {
    static void load(Pulse& v, const Json& j, ReferenceResolver&)
    {
        if (!j.is_string()) wrongType("a pulse: \"none\", \"short\", \"medium\" or \"strong\"", j);
        const std::string text = j.get<std::string>();
        for (const Pulse p : {Pulse::None, Pulse::Short, Pulse::Medium, Pulse::Strong})
            if (text == pulseName(p)) {
                v = p;
                return;
            }
        throw FieldError("\"" + text + "\" is no pulse: \"none\", \"short\", \"medium\" or \"strong\"");
    }
    static void copy(Pulse& to, const Pulse& from, const CloneMap&) { to = from; }
    static Json dump(const Pulse& v) { return std::string(pulseName(v)); }
};

}  // namespace escort
