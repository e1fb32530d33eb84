#include "engine/render/MeshGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace escort::render {
namespace {

// Rings from a pole to the equator at each level, so that a step up the outline is about a
// step around: a sphere's half, and a capsule's cap (flatter at the finest, as it always was).
constexpr int sphereRings[meshDetailLevels] = {7, 5, 4, 3, 2, 2};
constexpr int capRings[meshDetailLevels] = {6, 5, 4, 3, 2, 2};

// One point of a shape's outline as seen from the side: distance from the y axis, height, and
// the outline's outward normal in that plane.
struct ProfilePoint {
    float radius;
    float y;
    float normalRadial;
    float normalY;
};

void addTriangle(MeshGeometry& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c)
{
    const glm::vec3 pa = mesh.vertices[a].position;
    const glm::vec3 pb = mesh.vertices[b].position;
    const glm::vec3 pc = mesh.vertices[c].position;
    const glm::vec3 faceNormal = glm::cross(pb - pa, pc - pa);
    // Rings that close onto a pole give zero-area triangles: nothing to draw.
    if (glm::dot(faceNormal, faceNormal) < 1e-12f) return;
    const glm::vec3 outward = mesh.vertices[a].normal + mesh.vertices[b].normal + mesh.vertices[c].normal;
    if (glm::dot(faceNormal, outward) < 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Sweeps a side outline around the y axis in `aroundSegments` steps.
MeshGeometry lathe(const std::vector<ProfilePoint>& profile, int aroundSegments)
{
    MeshGeometry mesh;
    const int columns = aroundSegments + 1;  // the seam column is doubled
    for (const ProfilePoint& point : profile) {
        for (int s = 0; s < columns; ++s) {
            const float angle = glm::two_pi<float>() * static_cast<float>(s) / aroundSegments;
            const float c = std::cos(angle);
            const float z = std::sin(angle);
            mesh.vertices.push_back({{point.radius * c, point.y, point.radius * z},
                glm::normalize(glm::vec3(point.normalRadial * c, point.normalY, point.normalRadial * z))});
        }
    }
    for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
        for (int s = 0; s < aroundSegments; ++s) {
            const auto at = [&](std::size_t row, int column) {
                return static_cast<std::uint16_t>(row * columns + static_cast<std::size_t>(column));
            };
            addTriangle(mesh, at(k, s), at(k + 1, s), at(k + 1, s + 1));
            addTriangle(mesh, at(k, s), at(k + 1, s + 1), at(k, s + 1));
        }
    }
    return mesh;
}

// A half-sphere outline of radius 0.5 from the pole to the equator, its centre at height y.
void addCap(std::vector<ProfilePoint>& profile, float centreY, bool top, int rings)
{
    for (int i = 0; i <= rings; ++i) {
        const float t = static_cast<float>(i) / rings;
        const float polar = (top ? t : 1.0f - t) * glm::half_pi<float>();
        const float radial = std::sin(polar);
        const float vertical = top ? std::cos(polar) : -std::cos(polar);
        profile.push_back({0.5f * radial, centreY + 0.5f * vertical, radial, vertical});
    }
}

MeshGeometry sphere(int detail)
{
    std::vector<ProfilePoint> profile;
    addCap(profile, 0.0f, true, sphereRings[detail]);
    profile.pop_back();  // the equator is shared by both halves
    addCap(profile, 0.0f, false, sphereRings[detail]);
    return lathe(profile, segmentsAround[detail]);
}

MeshGeometry hemisphere(int detail)
{
    std::vector<ProfilePoint> profile;
    addCap(profile, 0.0f, true, sphereRings[detail]);
    return lathe(profile, segmentsAround[detail]);
}

MeshGeometry capsule(int detail)
{
    std::vector<ProfilePoint> profile;
    addCap(profile, 0.5f, true, capRings[detail]);
    addCap(profile, -0.5f, false, capRings[detail]);
    return lathe(profile, segmentsAround[detail]);
}

MeshGeometry cylinder(int detail)
{
    // Points repeat where the outline turns a corner, so the caps stay flat and the side smooth.
    return lathe({{0.0f, 1.0f, 0.0f, 1.0f}, {0.5f, 1.0f, 0.0f, 1.0f}, {0.5f, 1.0f, 1.0f, 0.0f},
                     {0.5f, -1.0f, 1.0f, 0.0f}, {0.5f, -1.0f, 0.0f, -1.0f}, {0.0f, -1.0f, 0.0f, -1.0f}},
        segmentsAround[detail]);
}

// A flat square given by its centre, normal and two edge directions (each half a side long).
void addFace(MeshGeometry& mesh, glm::vec3 centre, glm::vec3 normal, glm::vec3 u, glm::vec3 v)
{
    const auto first = static_cast<std::uint16_t>(mesh.vertices.size());
    for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
        mesh.vertices.push_back({centre + corner.x * u + corner.y * v, normal});
    }
    addTriangle(mesh, first, static_cast<std::uint16_t>(first + 1), static_cast<std::uint16_t>(first + 2));
    addTriangle(mesh, first, static_cast<std::uint16_t>(first + 2), static_cast<std::uint16_t>(first + 3));
}

MeshGeometry box()
{
    MeshGeometry mesh;
    const std::array<glm::vec3, 3> axes{glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)};
    for (int axis = 0; axis < 3; ++axis) {
        const glm::vec3 u = axes[(axis + 1) % 3] * 0.5f;
        const glm::vec3 v = axes[(axis + 2) % 3] * 0.5f;
        for (const float side : {1.0f, -1.0f}) {
            const glm::vec3 normal = axes[axis] * side;
            addFace(mesh, normal * 0.5f, normal, u, v);
        }
    }
    return mesh;
}

}  // namespace

int detailLevelsOf(MeshKind kind)
{
    const bool round = kind == MeshKind::Sphere || kind == MeshKind::Capsule || kind == MeshKind::Cylinder;
    return round ? meshDetailLevels : 1;
}

MeshGeometry buildMesh(MeshKind kind, int detail)
{
    detail = std::clamp(detail, 0, detailLevelsOf(kind) - 1);
    switch (kind) {
    case MeshKind::Box:
        return box();
    case MeshKind::Sphere:
        return sphere(detail);
    case MeshKind::Capsule:
        return capsule(detail);
    case MeshKind::Cylinder:
        return cylinder(detail);
    case MeshKind::Plane: {
        MeshGeometry mesh;
        addFace(mesh, glm::vec3(0.0f), glm::vec3(0, 1, 0), glm::vec3(0.5f, 0, 0), glm::vec3(0, 0, 0.5f));
        return mesh;
    }
    case MeshKind::Quad: {
        MeshGeometry mesh;
        addFace(mesh, glm::vec3(0.0f), glm::vec3(0, 0, -1), glm::vec3(0.5f, 0, 0), glm::vec3(0, 0.5f, 0));
        return mesh;
    }
    }
    return {};
}

MeshGeometry buildDrawnMesh(MeshKind kind, int detail)
{
    if (kind != MeshKind::Sphere) return buildMesh(kind, detail);
    return hemisphere(std::clamp(detail, 0, meshDetailLevels - 1));
}

glm::vec3 meshHalfExtents(MeshKind kind)
{
    switch (kind) {
    case MeshKind::Capsule:
    case MeshKind::Cylinder:
        return {0.5f, 1.0f, 0.5f};
    case MeshKind::Plane:
        return {0.5f, 0.0f, 0.5f};
    case MeshKind::Quad:
        return {0.5f, 0.5f, 0.0f};
    case MeshKind::Box:
    case MeshKind::Sphere:
        break;
    }
    return glm::vec3(0.5f);
}

}  // namespace escort::render
