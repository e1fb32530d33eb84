/*
 * Turns a method named in a scene file into a callable binding and back: loading finds the thunk
 * once and keeps it beside a weak target, so a call needs no lookup, and the name is kept for
 * dumping.
 */
#include "engine/core/MethodBinding.h"

#include "engine/core/TypeInfo.h"

namespace escort {

void MethodBinding::call() const
{
    if (method == nullptr) return;
    // A target destroyed since loading raises a Fault here, while an unbound method has already
    // returned quietly.
    method(*target);
}

void FieldTraits<MethodBinding>::load(MethodBinding& v, const Json& j, ReferenceResolver& resolver)
{
    if (j.is_null()) {
        v = MethodBinding();
        return;
    }
    if (!j.is_object() || !j.contains("ref") || !j.contains("component") || !j.contains("method") ||
        !j["component"].is_string() || !j["method"].is_string())
        throw FieldError(R"(expected a binding {"ref": "Object", "component": "Type", "method": "name"})");
    SceneObject& target = resolver.resolve(Json{{"ref", j["ref"]}});
    const std::string typeName = j["component"].get<std::string>();
    const std::string methodName = j["method"].get<std::string>();
    for (const auto& c : target.components()) {
        auto* behaviour = dynamic_cast<Behaviour*>(c.get());
        // The first behaviour with that type name decides: if it lacks the method, later ones are
        // not tried.
        if (behaviour == nullptr || behaviour->type().name != typeName) continue;
        const MethodThunk thunk = behaviour->type().method(methodName);
        if (thunk == nullptr) throw FieldError(typeName + " has no method \"" + methodName + "\" to bind");
        // Written only after the checks have passed, so a FieldError leaves the earlier binding as
        // it was.
        v.target = *behaviour;
        v.method = thunk;
        v.name = methodName;
        return;
    }
    throw FieldError("the object " + target.path() + " has no " + typeName);
}

Json FieldTraits<MethodBinding>::dump(const MethodBinding& v)
{
    const Behaviour* target = v.target.get();
    // A destroyed target is dumped as null, which loads again as unbound.
    if (target == nullptr) return nullptr;
    return Json{{"ref", target->object().path()}, {"component", target->type().name}, {"method", v.name}};
}

}  // namespace escort
