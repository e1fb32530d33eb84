#pragma once
// The people of the game built from the primitive shapes: a round body, a head, arms with
// hands, legs with shoes, and what each kind wears (the hero's crown, the guards' shades, the
// thugs' beanies and bats, the shooters' helmets). Stickmen are thin and all one colour, so a
// bystander's whole figure fades when its colour does.

#include <array>
#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/FigurePose.h"

namespace escort::render {

// The parts a ragdoll can carry away one by one.
enum class FigurePart : std::uint8_t { Body, Head, ArmLeft, ArmRight, LegLeft, LegRight };
inline constexpr std::size_t figurePartCount = 6;

// Where physics has put a ragdoll's parts: for each part, the world matrix of its centre (the
// middle of a limb, pointing along it), or none to pose that part as usual.
struct RagdollPlacement {
    std::array<const glm::mat4*, figurePartCount> parts{};
    bool any() const;
};

// A posed part's centre in the figure's own space (feet at the origin, facing +z, about 1.8
// tall): where a ragdoll body for it would start.
glm::mat4 figurePartFrame(FigureKind kind, const FigurePose& pose, FigurePart part);

// Appends the figure's pieces to `meshes`, placed by `world` (the figure object's world matrix),
// and one footprint to `shadows` when it is given. `colour` is the renderer's material colour:
// the clothes of people, everything of a stickman.
void buildFigure(FigureKind kind, glm::vec4 colour, const FigurePose& pose, const glm::mat4& world,
    std::vector<MeshInstance>& meshes, std::vector<MeshInstance>* shadows = nullptr,
    const RagdollPlacement* ragdoll = nullptr);

// The most pieces any figure has.
inline constexpr std::size_t maxFigurePieces = 20;

}  // namespace escort::render
