#pragma once

#include <type_traits>

#include "engine/core/Fault.h"
#include "engine/core/Lifeline.h"

namespace escort {

class SceneObject;

// A weak handle to a scene object or a component. It reads as empty once its target is
// destroyed. Dereferencing an empty handle is a missing reference: a Fault that stops the hook
// or routine step using it.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(T& target) : target_(&target), line_(target.lifeline()) { }  // NOLINT: handles convert
    Ref(T* target)  // NOLINT
    {
        if (target != nullptr) *this = Ref(*target);
    }

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get())  // NOLINT
    {
    }

    T* get() const noexcept { return line_.alive() ? target_ : nullptr; }
    T& operator*() const
    {
        if (T* target = get()) return *target;
        missingReference(describeEmpty());
    }
    T* operator->() const { return &**this; }
    explicit operator bool() const noexcept { return get() != nullptr; }

    // Set in the scene at all, alive or not: tells "left empty" from "destroyed since".
    bool wasSet() const noexcept { return target_ != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.get() == b.get(); }

private:
    const char* describeEmpty() const noexcept
    {
        return target_ == nullptr ? "a reference left empty" : "a reference to something destroyed";
    }

    T* target_ = nullptr;
    LifelineHandle line_;
};

using ObjectRef = Ref<SceneObject>;

}  // namespace escort
