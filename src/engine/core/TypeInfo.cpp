/*
 * Keeps the component types and looks them up by scene-file name or by C++ type. Types come in
 * through add and stay owned by the registry, so the pointers that the lookups and made components
 * hold point into it. A lookup that misses gives null; makeComponent turns that into a
 * logic_error, while readableTypeName falls back to the compiler's own name.
 */
#include "engine/core/TypeInfo.h"

namespace escort {

const FieldInfo* TypeInfo::field(std::string_view fieldName) const
{
    for (const auto& f : fields)
        if (f->name() == fieldName) return f.get();
    return nullptr;
}

MethodThunk TypeInfo::method(std::string_view methodName) const
{
    const auto it = methods.find(methodName);
    return it == methods.end() ? nullptr : it->second;
}

RoutineThunk TypeInfo::routine(std::string_view routineName) const
{
    const auto it = routines.find(routineName);
    return it == routines.end() ? nullptr : it->second;
}

ComponentRegistry& ComponentRegistry::instance()
{
    // Built on the first call, so types can register during static initialisation whatever order
    // their source files start in.
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::add(std::unique_ptr<TypeInfo> type, std::type_index cppType)
{
    // Checked before either map is touched, so a refused duplicate leaves the registry as it was.
    if (byName_.count(type->name) != 0) throw std::logic_error("component type registered twice: " + type->name);
    // Taken before the next line moves the pointer away; the TypeInfo itself stays at the same
    // address.
    byCppType_[cppType] = type.get();
    byName_[type->name] = std::move(type);
}

const TypeInfo* ComponentRegistry::find(std::string_view name) const
{
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* ComponentRegistry::find(std::type_index cppType) const
{
    const auto it = byCppType_.find(cppType);
    return it == byCppType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ComponentRegistry::make(const TypeInfo& type) const
{
    auto component = type.make();
    component->type_ = &type;
    return component;
}

std::unique_ptr<Component> makeComponent(const std::type_info& cppType)
{
    const TypeInfo* type = ComponentRegistry::instance().find(std::type_index(cppType));
    if (type == nullptr) throw std::logic_error(std::string("component type not registered: ") + cppType.name());
    return ComponentRegistry::instance().make(*type);
}

const char* readableTypeName(const std::type_info& type)
{
    if (const TypeInfo* info = ComponentRegistry::instance().find(std::type_index(type))) return info->name.c_str();
    return type.name();
}

}  // namespace escort
