#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"
#include "engine/view/FigureMotion.h"

namespace escort {

// What draws an object in the 3D world. `color` is its material's colour, the one game code
// blends to fade a thing in or out.
class Renderer : public Component {
public:
    bool enabled = true;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool castShadow = true;

    static void describe(TypeBuilder<Renderer>& t)
    {
        t.field("enabled", &Renderer::enabled)
            .field("color", &Renderer::color)
            .field("castShadow", &Renderer::castShadow);
    }
};

// A primitive shape: "box", "sphere", "capsule", "cylinder", "plane" or "quad", unit-sized and
// centred, scaled by the object.
class MeshRenderer final : public Renderer {
public:
    std::string mesh = "box";
    static void describe(TypeBuilder<MeshRenderer>& t) { t.inherit<Renderer>().field("mesh", &MeshRenderer::mesh); }
};

// A figure (a person of the game) built from primitives and posed by the Animator on the same
// object or the nearest one above it. `figure` names one of the kinds the game registers
// (render/FigureLook.h); empty or unknown, the game's fallback kind.
class SkinnedMeshRenderer final : public Renderer {
public:
    std::string figure;
    static void describe(TypeBuilder<SkinnedMeshRenderer>& t)
    {
        t.inherit<Renderer>().field("figure", &SkinnedMeshRenderer::figure);
    }

    // Drawing's own memory of the figure; not a scene field, so a clone starts afresh.
    FigureMotion motion;
};

// The scene's sun: shines along its object's +z.
class Light final : public Component {
public:
    Color color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 1.0f;
    float ambient = 0.45f;
    static void describe(TypeBuilder<Light>& t)
    {
        t.field("color", &Light::color).field("intensity", &Light::intensity).field("ambient", &Light::ambient);
    }
};

}  // namespace escort
