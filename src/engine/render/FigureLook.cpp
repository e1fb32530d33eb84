/*
 * Keeps the registered figure looks and the names of ragdoll children, filled by static
 * registration and read when figures are drawn. A name lookup gives a reference in any case, so
 * callers need no null check.
 */
#include "engine/render/FigureLook.h"

namespace escort::render {

FigureLooks& FigureLooks::instance()
{
    static FigureLooks looks;
    return looks;
}

void FigureLooks::add(FigureLook look, bool fallback)
{
    const std::size_t at = looks_.add(std::move(look));
    if (fallback) {
        // Kept as an index because a pointer could dangle once the vector of looks grows.
        fallback_ = at;
        hasFallback_ = true;
    }
}

const FigureLook& FigureLooks::named(std::string_view name) const
{
    if (const FigureLook* look = looks_.find(name)) return *look;
    // It has no dress function, so buildFigure adds no pieces for it.
    static const FigureLook nobody;
    return hasFallback_ ? looks_.all()[fallback_] : nobody;
}

void FigureLooks::addRagdollPart(std::string childName, FigurePart part)
{
    ragdollNames_.push_back({std::move(childName), part});
}

bool FigureLooks::ragdollPartNamed(std::string_view childName, FigurePart& part) const
{
    // The first entry wins among equal names; without a match, part is left untouched.
    for (const RagdollName& known : ragdollNames_) {
        if (known.childName != childName) continue;
        part = known.part;
        return true;
    }
    return false;
}

bool registerFigure(FigureLook look, bool fallback)
{
    FigureLooks::instance().add(std::move(look), fallback);
    return true;
}

bool registerRagdollPart(std::string childName, FigurePart part)
{
    FigureLooks::instance().addRagdollPart(std::move(childName), part);
    return true;
}

}  // namespace escort::render
