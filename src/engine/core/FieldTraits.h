/*
 * Reads typed field values from JSON, copies them into clones and writes them back as JSON, with
 * the code for each type picked at compile time. The primary template is only declared, so using a
 * field type that has no specialization fails to compile. Loading reports a value of the wrong
 * kind or range by throwing FieldError. References need outside help in two directions: a
 * ReferenceResolver turns JSON into an object on load, and a CloneMap redirects pointers on copy.
 * Lists hand each entry to the traits of their element type, so lists of references, or lists of
 * lists, follow the same rules.
 */
#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/CloneMap.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace escort {

using Json = nlohmann::json;

// A bad value in a scene or template file. The loader adds file, object path and field.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a field loader needs from the file being loaded: references by path or id, templates
// by file, and the sound recipes of the assets folder by name.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    // The result is a reference, so there is no null to signal failure with; the loader of Ref
    // uses it unchecked.
    virtual SceneObject& resolve(const Json& reference) = 0;
    // Throws when the assets hold no sound recipe of that name, or a broken one.
    virtual void requireSound(const std::string& name) = 0;
};

// A picture by its name in the picture library ("coin", "panel", ...).
struct Picture {
    std::string name;
    friend bool operator==(const Picture&, const Picture&) = default;
};

std::string describeJsonType(const Json& value);
[[noreturn]] void wrongType(const char* expected, const Json& value);

// How each kind of field value is read from a file, copied into a clone and written out.
template <class T, class Enable = void> struct FieldTraits;

template <> struct FieldTraits<bool> {
    static void load(bool& v, const Json& j, ReferenceResolver&)
    {
        // Numbers are not converted: 0 and 1 are refused.
        if (!j.is_boolean()) wrongType("true or false", j);
        v = j.get<bool>();
    }
    static void copy(bool& to, const bool& from, const CloneMap&) { to = from; }
    static Json dump(const bool& v) { return v; }
};

template <> struct FieldTraits<std::int32_t> {
    static void load(std::int32_t& v, const Json& j, ReferenceResolver&)
    {
        // True for signed and unsigned integers alike, but not for a number written with a
        // fraction: 3.0 is refused although its value is whole.
        if (!j.is_number_integer()) wrongType("a whole number", j);
        // Read above 2^63 as signed, 18446744073709551615 would come back as -1.
        const bool aboveSigned =
            j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max());
        // Anything above the signed 64-bit range is clamped to its maximum, which is still far too
        // large for 32 bits, so the check below refuses it.
        const auto wide = aboveSigned ? std::numeric_limits<std::int64_t>::max() : j.get<std::int64_t>();
        if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max())
            throw FieldError("the number " + j.dump() + " does not fit a 32-bit integer");
        v = static_cast<std::int32_t>(wide);
    }
    static void copy(std::int32_t& to, const std::int32_t& from, const CloneMap&) { to = from; }
    static Json dump(const std::int32_t& v) { return v; }
};

template <> struct FieldTraits<float> {
    static void load(float& v, const Json& j, ReferenceResolver&)
    {
        if (!j.is_number()) wrongType("a number", j);
        const double d = j.get<double>();
        // Written as a negated range test so that NaN, which fails every comparison, is refused
        // too. The test must come before the cast, because converting a double outside float's
        // range is undefined.
        if (!(d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max()))
            throw FieldError("the number " + j.dump() + " is out of range");
        v = static_cast<float>(d);
    }
    static void copy(float& to, const float& from, const CloneMap&) { to = from; }
    static Json dump(const float& v) { return v; }
};

template <> struct FieldTraits<std::string> {
    static void load(std::string& v, const Json& j, ReferenceResolver&)
    {
        if (!j.is_string()) wrongType("a text", j);
        v = j.get<std::string>();
    }
    static void copy(std::string& to, const std::string& from, const CloneMap&) { to = from; }
    static Json dump(const std::string& v) { return v; }
};

template <> struct FieldTraits<Picture> {
    static void load(Picture& v, const Json& j, ReferenceResolver&)
    {
        if (!j.is_string()) wrongType("a picture name", j);
        // Only the JSON kind is checked here; whether a picture of that name exists is not.
        v.name = j.get<std::string>();
    }
    static void copy(Picture& to, const Picture& from, const CloneMap&) { to = from; }
    static Json dump(const Picture& v) { return v.name; }
};

void loadNumbers(float* out, std::size_t count, std::size_t minimum, const Json& j, const char* what);

template <> struct FieldTraits<Vec2> {
    // The address of x is used as the start of an array, so x and y must stay adjacent floats in
    // this order.
    static void load(Vec2& v, const Json& j, ReferenceResolver&) { loadNumbers(&v.x, 2, 2, j, "2 numbers [x, y]"); }
    static void copy(Vec2& to, const Vec2& from, const CloneMap&) { to = from; }
    static Json dump(const Vec2& v) { return Json::array({v.x, v.y}); }
};

template <> struct FieldTraits<Vec3> {
    // Relies on x, y and z lying one after another in memory, as for Vec2.
    static void load(Vec3& v, const Json& j, ReferenceResolver&) { loadNumbers(&v.x, 3, 3, j, "3 numbers [x, y, z]"); }
    static void copy(Vec3& to, const Vec3& from, const CloneMap&) { to = from; }
    static Json dump(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

template <> struct FieldTraits<Color> {
    static void load(Color& v, const Json& j, ReferenceResolver&);
    static void copy(Color& to, const Color& from, const CloneMap&) { to = from; }
    // Always written as four numbers, even if the colour was read from "#rrggbb"; load accepts
    // that form as well.
    static Json dump(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <class T> struct FieldTraits<Ref<T>> {
    // JSON null empties the reference. Anything else must resolve to an object, and for a
    // component type that object must also carry such a component. On a throw v keeps its old
    // value.
    static void load(Ref<T>& v, const Json& j, ReferenceResolver& resolver)
    {
        if (j.is_null()) {
            v = Ref<T>();
            return;
        }
        SceneObject& target = resolver.resolve(j);
        if constexpr (std::is_same_v<T, SceneObject>) {
            v = Ref<T>(target);
        } else {
            // The file names only the object; which component is meant follows from T, the
            // declared type of the field.
            T* component = target.findComponent<T>();
            if (component == nullptr)
                throw FieldError("the object " + target.path() + " has no " + readableTypeName(typeid(T)));
            v = Ref<T>(*component);
        }
    }
    // Not a plain assignment: a reference to something inside the cloned tree has to point at its
    // copy.
    static void copy(Ref<T>& to, const Ref<T>& from, const CloneMap& map) { to = map.remap(from); }
    static Json dump(const Ref<T>& v);
};

template <class T> struct FieldTraits<std::vector<T>> {
    static void load(std::vector<T>& v, const Json& j, ReferenceResolver& resolver)
    {
        if (!j.is_array()) wrongType("a list", j);
        // Entries are read into a separate list, so a bad entry leaves v as it was. The new list
        // replaces the old one and is not appended to it.
        std::vector<T> loaded(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                // std::vector<bool> packs its elements and cannot give a bool&, so the value goes
                // through a local.
                if constexpr (std::is_same_v<T, bool>) {
                    bool b = false;
                    FieldTraits<bool>::load(b, j[i], resolver);
                    loaded[i] = b;
                } else {
                    FieldTraits<T>::load(loaded[i], j[i], resolver);
                }
            } catch (const FieldError& e) {
                // Adds the position, counted from 0. Nested lists add one prefix per level, as in
                // "entry 2: entry 0: expected a number, found null". Exceptions of other types
                // pass through without it.
                throw FieldError("entry " + std::to_string(i) + ": " + e.what());
            }
        }
        v = std::move(loaded);
    }
    static void copy(std::vector<T>& to, const std::vector<T>& from, const CloneMap& map)
    {
        // Matches the length first, dropping surplus elements, so the loop can assign every slot
        // by index.
        to.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) {
            if constexpr (std::is_same_v<T, bool>) {
                to[i] = bool(from[i]);
            } else {
                FieldTraits<T>::copy(to[i], from[i], map);
            }
        }
    }
    static Json dump(const std::vector<T>& v)
    {
        Json out = Json::array();
        for (std::size_t i = 0; i < v.size(); ++i) {
            if constexpr (std::is_same_v<T, bool>)
                out.push_back(bool(v[i]));
            else
                out.push_back(FieldTraits<T>::dump(v[i]));
        }
        return out;
    }
};

// Redirects a reference when its target was itself cloned and otherwise returns it unchanged. If a
// tree A with child B is cloned, a field pointing at B comes to point at the copy of B, while a
// field pointing at an object outside A still points at that same object.
template <class T> Ref<T> CloneMap::remap(const Ref<T>& ref) const
{
    T* target = ref.get();
    if (target == nullptr) return ref;
    if constexpr (std::is_same_v<T, SceneObject>) {
        if (SceneObject* copy = copyOf(target)) return Ref<T>(*copy);
    } else {
        // The downcast is unchecked, so the map must pair each component with a copy of the same
        // type.
        if (Component* copy = copyOf(static_cast<const Component*>(target))) return Ref<T>(*static_cast<T*>(copy));
    }
    return ref;
}

// An empty reference becomes JSON null, which load reads back as empty. A component is written as
// the path of its object, without its type, since load finds the component again from T.
template <class T> Json FieldTraits<Ref<T>>::dump(const Ref<T>& v)
{
    const T* target = v.get();
    if (target == nullptr) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>)
        return target->path();
    else
        return target->object().path();
}

}  // namespace escort
