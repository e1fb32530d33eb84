#pragma once
// A figure built from the primitive shapes: the engine works out where each part of the body
// stands in its pose, or where physics has thrown it, and the figure's look (FigureLook.h) puts
// its pieces there through a FigureBuilder.

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/FigureLook.h"
#include "engine/render/FigurePart.h"
#include "engine/render/FigurePose.h"

namespace escort::render {

// Where physics has put a ragdoll's parts: for each part, the world matrix of its centre (the
// middle of a limb, pointing along it), or none to pose that part as usual.
struct RagdollPlacement {
    std::array<const glm::mat4*, figurePartCount> parts{};
    bool any() const;
};

// Places a figure's pieces on its parts. The frames are the parts' centres in the figure's own
// space (feet at the origin, facing +z, about 1.8 tall): the body's at the middle of the torso,
// the head's at the neck, each limb's at its middle, pointing along it.
class FigureBuilder {
public:
    using Parts = std::array<glm::mat4, figurePartCount>;

    FigureBuilder(
        std::vector<MeshInstance>& out, const glm::mat4& world, const RagdollPlacement* ragdoll, const Parts& posed);

    // Pieces placed from here on hang from that part: physics's body for it, or its posed frame.
    void at(FigurePart part);
    // Grows everything placed from here on about the current frame.
    void enlarge(float factor);
    // A shape at `offset` in the current frame, tilted about the frame's z, then scaled.
    void piece(MeshKind kind, glm::vec3 offset, glm::vec3 scale, glm::vec4 colour, float tiltDegrees = 0.0f);
    // A shape turned about x at `offset`, then moved `along` in its turned frame (a bat in a fist).
    void tilted(
        MeshKind kind, glm::vec3 offset, float degreesAboutX, glm::vec3 along, glm::vec3 scale, glm::vec4 colour);

private:
    std::vector<MeshInstance>& out_;
    const RagdollPlacement* ragdoll_;
    const Parts& posed_;
    glm::mat4 carried_{1.0f};
    glm::mat4 frame_{1.0f};
};

// Appends the figure's pieces to `meshes`, placed by `world` (the figure object's world matrix),
// and one footprint to `shadows` when it is given. `colour` is the renderer's material colour;
// nothing is drawn where it is wholly see-through.
void buildFigure(const FigureLook& look, glm::vec4 colour, const FigurePose& pose, const glm::mat4& world,
    std::vector<MeshInstance>& meshes, std::vector<MeshInstance>* shadows = nullptr,
    const RagdollPlacement* ragdoll = nullptr);

}  // namespace escort::render
