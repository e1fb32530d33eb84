#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/time/Routine.h"
#include "engine/time/Scheduler.h"

namespace escort {

// Who may set a field. Public and private fields are both set from scene files (as designers
// set private fields in the editor); run-time fields are the game's own state: files may not
// set them and clones start them afresh.
enum class Access { Public, Private, Runtime };

class FieldInfo {
public:
    FieldInfo(std::string name, Access access) : name_(std::move(name)), access_(access) { }
    virtual ~FieldInfo() = default;
    const std::string& name() const noexcept { return name_; }
    Access access() const noexcept { return access_; }

    virtual void load(Component& into, const Json& value, ReferenceResolver& resolver) const = 0;
    virtual void copy(const Component& from, Component& to, const CloneMap& map) const = 0;
    virtual Json dump(const Component& from) const = 0;

private:
    std::string name_;
    Access access_;
};

using RoutineThunk = Routine (*)(Behaviour&);

// What the engine knows of a component type: its name in scene files, how to make one, its
// fields in declaration order, and the methods and routines that may be called by name.
// Which of a behaviour's per-step hooks its class has its own of: the frame loop passes over the
// behaviours that would only run Behaviour's empty ones.
struct TickHooks {
    bool physicsTick = false;
    bool frameTick = false;
    bool lateTick = false;
};

struct TypeInfo {
    std::string name;
    std::unique_ptr<Component> (*make)() = nullptr;
    bool behaviour = false;  // a Behaviour, not plain data
    TickHooks ticks;
    std::vector<std::unique_ptr<FieldInfo>> fields;
    std::map<std::string, MethodThunk, std::less<>> methods;
    std::map<std::string, RoutineThunk, std::less<>> routines;

    const FieldInfo* field(std::string_view fieldName) const;
    MethodThunk method(std::string_view methodName) const;
    RoutineThunk routine(std::string_view routineName) const;
};

template <class C, class M> class MemberField final : public FieldInfo {
public:
    MemberField(std::string name, Access access, M C::*member) : FieldInfo(std::move(name), access), member_(member) { }
    void load(Component& into, const Json& value, ReferenceResolver& resolver) const override
    {
        FieldTraits<M>::load(static_cast<C&>(into).*member_, value, resolver);
    }
    void copy(const Component& from, Component& to, const CloneMap& map) const override
    {
        FieldTraits<M>::copy(static_cast<C&>(to).*member_, static_cast<const C&>(from).*member_, map);
    }
    Json dump(const Component& from) const override
    {
        return FieldTraits<M>::dump(static_cast<const C&>(from).*member_);
    }

private:
    M C::*member_;
};

// The one declaration of a component type's fields and named methods:
//   static void describe(TypeBuilder<MyHero>& t) {
//       t.field("speedHero", &MyHero::speedHero).method<&MyHero::onClick>("onClick");
//   }
template <class C> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) { }

    template <class M> TypeBuilder& field(std::string name, M C::*member, Access access = Access::Public)
    {
        info_.fields.push_back(std::make_unique<MemberField<C, M>>(std::move(name), access, member));
        return *this;
    }

    template <auto Method> TypeBuilder& method(std::string name)
    {
        info_.methods[std::move(name)] = [](Behaviour& b) { (static_cast<C&>(b).*Method)(); };
        return *this;
    }

    template <auto Method> TypeBuilder& routine(std::string name)
    {
        info_.routines[std::move(name)] = [](Behaviour& b) { return (static_cast<C&>(b).*Method)(); };
        return *this;
    }

    // Fields of a base class, declared once there.
    template <class Base> TypeBuilder& inherit()
    {
        TypeBuilder<Base> base(info_);
        Base::describe(base);
        return *this;
    }

private:
    TypeInfo& info_;
};

// Every component type, by name. Types register themselves at start-up (see registerComponent).
class ComponentRegistry {
public:
    static ComponentRegistry& instance();

    void add(std::unique_ptr<TypeInfo> type, std::type_index cppType);
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index cppType) const;

    // A new, unattached component of the given type, with its type set.
    std::unique_ptr<Component> make(const TypeInfo& type) const;
    template <class C> std::unique_ptr<C> make() const
    {
        const TypeInfo* type = find(std::type_index(typeid(C)));
        if (type == nullptr) throw std::logic_error(std::string("component type not registered: ") + typeid(C).name());
        return std::unique_ptr<C>(static_cast<C*>(make(*type).release()));
    }

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byCppType_;
};

template <class C> bool registerComponent(std::string name)
{
    auto type = std::make_unique<TypeInfo>();
    type->name = std::move(name);
    type->make = [] { return std::unique_ptr<Component>(std::make_unique<C>()); };
    if constexpr (std::is_base_of_v<Behaviour, C>) {
        // A hook the class does not declare is Behaviour's own, and does nothing.
        using Hook = void (Behaviour::*)();
        type->behaviour = true;
        type->ticks.physicsTick = !std::is_same_v<decltype(&C::onPhysicsTick), Hook>;
        type->ticks.frameTick = !std::is_same_v<decltype(&C::onFrameTick), Hook>;
        type->ticks.lateTick = !std::is_same_v<decltype(&C::onLateTick), Hook>;
    }
    TypeBuilder<C> builder(*type);
    C::describe(builder);
    ComponentRegistry::instance().add(std::move(type), std::type_index(typeid(C)));
    return true;
}

}  // namespace escort
