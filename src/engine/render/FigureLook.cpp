#include "engine/render/FigureLook.h"

namespace escort::render {

FigureLooks& FigureLooks::instance()
{
    static FigureLooks looks;
    return looks;
}

void FigureLooks::add(FigureLook look, bool fallback)
{
    std::size_t at = looks_.size();
    for (std::size_t i = 0; i < looks_.size(); ++i)
        if (looks_[i].name == look.name) at = i;
    if (at == looks_.size())
        looks_.push_back(std::move(look));
    else
        looks_[at] = std::move(look);
    if (fallback) {
        fallback_ = at;
        hasFallback_ = true;
    }
}

const FigureLook& FigureLooks::named(std::string_view name) const
{
    for (const FigureLook& look : looks_)
        if (look.name == name) return look;
    static const FigureLook nobody;
    return hasFallback_ ? looks_[fallback_] : nobody;
}

void FigureLooks::addRagdollPart(std::string childName, FigurePart part)
{
    ragdollNames_.push_back({std::move(childName), part});
}

bool FigureLooks::ragdollPartNamed(std::string_view childName, FigurePart& part) const
{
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
