#include "engine/render/MeshDetail.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <limits>

#include "engine/render/MeshGeometry.h"

namespace escort::render {
namespace {

// The largest radius each level draws within an error of one pixel: where the middle of a step
// around its rim falls that far inside the circle. The finest has no limit.
std::array<float, meshDetailLevels> radiusLimits()
{
    std::array<float, meshDetailLevels> limits{};
    limits[0] = std::numeric_limits<float>::infinity();
    for (int level = 1; level < meshDetailLevels; ++level) {
        const float sag = 1.0f - std::cos(glm::pi<float>() / float(segmentsAround[level]));
        limits[std::size_t(level)] = 1.0f / sag;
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

float outlineErrorFor(int framebufferHeight)
{
    return std::max(0.5f, float(framebufferHeight) / 960.0f);
}

DetailLens cameraLens(const Camera& camera, int framebufferHeight)
{
    DetailLens lens;
    lens.outlineError = outlineErrorFor(framebufferHeight);
    lens.eye = camera.position;
    lens.forward = glm::normalize(camera.rotation) * glm::vec3(0.0f, 0.0f, 1.0f);
    lens.pixelsPerUnit =
        0.5f * float(std::max(framebufferHeight, 1)) / std::tan(glm::radians(camera.verticalFovDegrees) * 0.5f);
    lens.perspective = true;
    lens.nearest = std::max(camera.nearPlane, 1e-3f);
    return lens;
}

DetailLens flatLens(float pixelsPerUnit, float outlineError)
{
    DetailLens lens;
    lens.pixelsPerUnit = pixelsPerUnit;
    lens.outlineError = outlineError;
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

int detailForRadius(float pixels, float outlineError)
{
    for (int level = meshDetailLevels - 1; level > 0; --level)
        if (pixels <= largestRadiusAt(level, outlineError)) return level;
    return 0;
}

float largestRadiusAt(int detail, float outlineError)
{
    return limits()[std::size_t(std::clamp(detail, 0, meshDetailLevels - 1))] * outlineError;
}

int detailFor(MeshKind kind, const glm::mat4& model, const DetailLens& lens)
{
    return round(kind) ? detailForRadius(roundnessInPixels(kind, model, lens), lens.outlineError) : 0;
}

}  // namespace escort::render
