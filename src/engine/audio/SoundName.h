#pragma once

#include <string>

#include "engine/core/FieldTraits.h"

namespace escort {

// A sound by the name of its recipe, the file sounds/NAME.json of the assets folder. Empty plays
// nothing. The loader resolves the name when a scene or template sets it, so a misspelt sound is
// a load error that names file, object and field.
struct SoundName {
    std::string name;
    bool empty() const noexcept { return name.empty(); }
    friend bool operator==(const SoundName&, const SoundName&) = default;
};

// Letters, digits and "_": a name is also a file name.
bool isSoundName(const std::string& name) noexcept;

template <> struct FieldTraits<SoundName> {
    static void load(SoundName& v, const Json& j, ReferenceResolver& resolver)
    {
        if (!j.is_string()) wrongType("a sound name", j);
        const std::string name = j.get<std::string>();
        if (!name.empty()) {
            if (!isSoundName(name))
                throw FieldError("\"" + name + "\" is no sound name: the file name of a recipe under sounds/, " +
                    "without .json (lower-case letters, digits and _)");
            resolver.requireSound(name);
        }
        v.name = name;
    }
    static void copy(SoundName& to, const SoundName& from, const CloneMap&) { to = from; }
    static Json dump(const SoundName& v) { return v.name; }
};

}  // namespace escort
