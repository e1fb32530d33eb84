#include "engine/render/MeshDetail.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <limits>

#include "engine/render/MeshGeometry.h"

namespace escort::render {
namespace {

// How far a straight edge may fall inside the true outline: half a pixel, no step a player sees.
constexpr float kOutlineError = 0.5f;

// The largest radius each level draws within the error: where the middle of a step around its
// rim falls that far inside the circle. The finest has no limit.
std::array<float, meshDetailLevels> radiusLimits()
{
    std::array<float, meshDetailLevels> limits{};
    limits[0] = std::numeric_limits<float>::infinity();
    for (int level = 1; level < meshDetailLevels; ++level) {
        const float sag = 1.0f - std::cos(glm::pi<float>() / float(segmentsAround[level]));
        limits[std::size_t(level)] = kOutlineError / sag;
    }
    return limits;
}

const std::array<float, meshDetailLevels>& limits()
{
    static const std::array<float, meshDetailLevels> computed = radiusLimits();
    return computed;
}

bool round(MeshKind kind)
{
    return kind == MeshKind::Sphere || kind == MeshKind::Capsule || kind == MeshKind::Cylinder;
}

}  // namespace

DetailLens cameraLens(const Camera& camera, int framebufferHeight)
{
    DetailLens lens;
    lens.eye = camera.position;
    lens.forward = glm::normalize(camera.rotation) * glm::vec3(0.0f, 0.0f, 1.0f);
    lens.pixelsPerUnit =
        0.5f * float(std::max(framebufferHeight, 1)) / std::tan(glm::radians(camera.verticalFovDegrees) * 0.5f);
    lens.perspective = true;
    lens.nearest = std::max(camera.nearPlane, 1e-3f);
    return lens;
}

DetailLens flatLens(float pixelsPerUnit)
{
    DetailLens lens;
    lens.pixelsPerUnit = pixelsPerUnit;
    return lens;
}

float roundnessInPixels(MeshKind kind, const glm::mat4& model, const DetailLens& lens)
{
    if (!round(kind)) return 0.0f;
    const glm::vec3 scale(
        glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2])));
    // A cylinder curves only around its axis; a capsule's caps and a sphere every way.
    const float radius =
        0.5f * (kind == MeshKind::Cylinder ? std::max(scale.x, scale.z) : std::max({scale.x, scale.y, scale.z}));
    if (!lens.perspective) return radius * lens.pixelsPerUnit;
    // Measured at the shape's nearest reach towards the eye, where it looks largest.
    const float reach = glm::length(scale * meshHalfExtents(kind));
    const float depth = glm::dot(glm::vec3(model[3]) - lens.eye, lens.forward) - reach;
    return radius * lens.pixelsPerUnit / std::max(depth, lens.nearest);
}

int detailForRadius(float pixels)
{
    for (int level = meshDetailLevels - 1; level > 0; --level)
        if (pixels <= limits()[std::size_t(level)]) return level;
    return 0;
}

float largestRadiusAt(int detail)
{
    return limits()[std::size_t(std::clamp(detail, 0, meshDetailLevels - 1))];
}

int detailFor(MeshKind kind, const glm::mat4& model, const DetailLens& lens)
{
    return round(kind) ? detailForRadius(roundnessInPixels(kind, model, lens)) : 0;
}

}  // namespace escort::render
