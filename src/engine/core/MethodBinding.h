#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Ref.h"
#include "engine/time/Scheduler.h"

namespace escort {

// A method of a behaviour bound by name in a scene file, as a UI button's press is:
//   {"ref": "Hero", "component": "MyHero", "method": "onClick"}
// The file is checked when it loads: the object must carry the component and the component
// must have registered the method.
struct MethodBinding {
    Ref<Behaviour> target;
    MethodThunk method = nullptr;
    std::string name;

    bool bound() const noexcept { return method != nullptr; }
    // An empty target is a missing reference, as in any hook.
    void call() const;
};

template <> struct FieldTraits<MethodBinding> {
    static void load(MethodBinding& v, const Json& j, ReferenceResolver& resolver);
    static void copy(MethodBinding& to, const MethodBinding& from, const CloneMap& map)
    {
        to = from;
        to.target = map.remap(from.target);
    }
    static Json dump(const MethodBinding& v);
};

}  // namespace escort
