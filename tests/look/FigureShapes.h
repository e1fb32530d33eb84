/*
 * Builds a named figure in a given pose and reduces its pieces to a lowest and a highest height,
 * so that tests can tell a standing figure from a lying one.
 */
#pragma once
// Built figures measured: how high their pieces reach.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/render/FigureLook.h"
#include "engine/render/FigureModel.h"
#include "engine/render/MeshGeometry.h"

namespace escort::test {

// Starts inside out, so the first piece sets both ends; with no pieces, lowest stays above
// highest.
struct Extent {
    float lowest = std::numeric_limits<float>::max();
    float highest = std::numeric_limits<float>::lowest();
};

// How high the figure's pieces reach, measured at their centres and sizes.
inline Extent extentOf(const std::vector<render::MeshInstance>& pieces)
{
    Extent e;
    for (const render::MeshInstance& p : pieces) {
        const glm::vec3 half = render::meshHalfExtents(p.kind);
        float reach = 0.0f;
        // Sums how far each half size points up or down, which holds for turned pieces too: an
        // upright one with a half height of 0.5 centred at 1 spans 0.5 to 1.5.
        for (int axis = 0; axis < 3; ++axis) reach += std::abs(p.model[axis].y) * half[axis];
        e.lowest = std::min(e.lowest, p.model[3].y - reach);
        e.highest = std::max(e.highest, p.model[3].y + reach);
    }
    return e;
}

inline std::vector<render::MeshInstance> built(
    std::string_view figure, const render::FigurePose& pose, const glm::mat4& world = glm::mat4(1.0f))
{
    std::vector<render::MeshInstance> pieces;
    render::buildFigure(render::FigureLooks::instance().named(figure), {0.2f, 0.5f, 1.0f, 1.0f}, pose, world, pieces);
    return pieces;
}

}  // namespace escort::test
