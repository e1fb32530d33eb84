#pragma once
// The kinds of people a SkinnedMeshRenderer draws, as the game registers them: how each kind is
// jointed and what it is built of. The engine poses the parts (FigureModel.h); the game says
// which kinds exist, dresses each on its posed parts, and names the children of a figure's
// object that carry its ragdoll's loose parts.

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FigurePart.h"
#include "engine/render/NamedTable.h"

namespace escort::render {

class FigureBuilder;

struct FigureLook {
    std::string name;  // as the scene names it on a SkinnedMeshRenderer
    int kind = 0;  // the game's own number for the kind, handed to its poses and its dressing
    float shoulderWidth = 0.34f;  // the arms hang this far out from the spine
    float neck = 0.92f;  // the head sits this far above the hips
    // Puts the kind's pieces on its posed parts; `colour` is the renderer's material colour.
    // None: the figure is not drawn.
    void (*dress)(FigureBuilder& figure, int kind, glm::vec4 colour) = nullptr;
};

class FigureLooks {
public:
    static FigureLooks& instance();

    // A second look of the same name takes the first one's place. With `fallback`, the look
    // drawn for a name the game does not know.
    void add(FigureLook look, bool fallback = false);
    // The look of that name, or the fallback; one that draws nothing if the game gave none.
    const FigureLook& named(std::string_view name) const;
    const std::vector<FigureLook>& all() const noexcept { return looks_.all(); }

    void addRagdollPart(std::string childName, FigurePart part);
    // Whether a child of that name carries one of a figure's loose parts, and which.
    bool ragdollPartNamed(std::string_view childName, FigurePart& part) const;

private:
    struct RagdollName {
        std::string childName;
        FigurePart part;
    };

    NamedTable<FigureLook, &FigureLook::name> looks_;
    std::size_t fallback_ = 0;
    bool hasFallback_ = false;
    std::vector<RagdollName> ragdollNames_;
};

// For a namespace-scope `const bool registered = ...` in the game's look.
bool registerFigure(FigureLook look, bool fallback = false);
bool registerRagdollPart(std::string childName, FigurePart part);

}  // namespace escort::render
