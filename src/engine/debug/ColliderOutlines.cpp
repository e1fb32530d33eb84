/*
 * Turns the enabled colliders of active objects into one flat list of framebuffer line segments.
 * The world walk finds the colliders and works out each shape in world space, and a projector
 * built once per call converts the segments to pixels and appends those it keeps. Boxes go through
 * the object's full matrix, while spheres and capsules are built from a centre, the rotation and
 * the absolute scale. Nothing is drawn here or kept between calls.
 */
#include "engine/debug/ColliderOutlines.h"

#include <array>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/Collider.h"
#include "engine/render/CameraMath.h"

namespace escort::debug {

namespace {

// Each ring is 20 chords of 18 degrees.
constexpr int kRingSteps = 20;

class Projector {
public:
    // The height is held to at least 1 so that an empty framebuffer does not divide by zero in the
    // aspect ratio.
    Projector(const render::Camera& camera, glm::ivec2 framebuffer)
        : viewProjection_(render::projectionMatrix(camera, float(framebuffer.x) / float(std::max(framebuffer.y, 1))) *
              render::viewMatrix(camera)),
          size_(framebuffer)
    {
    }

    void line(glm::vec3 a, glm::vec3 b, bool trigger, std::vector<ScreenLine>& out) const
    {
        const glm::vec4 pa = viewProjection_ * glm::vec4(a, 1.0f);
        const glm::vec4 pb = viewProjection_ * glm::vec4(b, 1.0f);
        // A segment with either end at or behind the eye is dropped whole, not clipped: dividing
        // by a w near zero or below it would fling the point far off or mirror it.
        if (pa.w <= 1e-3f || pb.w <= 1e-3f) return;
        out.push_back({toPixels(pa), toPixels(pb), trigger});
    }

private:
    glm::vec2 toPixels(glm::vec4 clip) const
    {
        // Pixel y grows downwards, so y is flipped: in an 800 by 600 framebuffer, ndc (0.5, 0.5)
        // becomes (600, 150).
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {(ndc.x * 0.5f + 0.5f) * float(size_.x), (0.5f - ndc.y * 0.5f) * float(size_.y)};
    }

    glm::mat4 viewProjection_;
    glm::ivec2 size_;
};

void box(const glm::mat4& toWorld, glm::vec3 center, glm::vec3 size, bool trigger, const Projector& p,
    std::vector<ScreenLine>& out)
{
    std::array<glm::vec3, 8> corner;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the corner number choose the side in x, y and z: corner 5 is +x, -y,
        // +z.
        const glm::vec3 sign((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        corner[std::size_t(i)] = glm::vec3(toWorld * glm::vec4(center + sign * size, 1.0f));
    }
    // Corners one bit apart share an edge. Starting only where that bit is clear gives each of the
    // 12 edges once: corner 1 leads to 3 and 5.
    for (int i = 0; i < 8; ++i)
        for (const int axis : {1, 2, 4})
            if ((i & axis) == 0) p.line(corner[std::size_t(i)], corner[std::size_t(i | axis)], trigger, out);
}

// A ring of `radius` about `center` across the two axes other than `normal`, in world units.
void ring(glm::vec3 center, float radius, const glm::mat3& axes, int normal, bool trigger, const Projector& p,
    std::vector<ScreenLine>& out)
{
    const glm::vec3 u = axes[(normal + 1) % 3], v = axes[(normal + 2) % 3];
    glm::vec3 last = center + u * radius;
    for (int i = 1; i <= kRingSteps; ++i) {
        const float a = 6.2831853f * float(i) / float(kRingSteps);
        const glm::vec3 next = center + (u * std::cos(a) + v * std::sin(a)) * radius;
        p.line(last, next, trigger, out);
        last = next;
    }
}

}  // namespace

std::vector<ScreenLine> colliderOutlines(const Engine& engine, const render::Camera& camera, glm::ivec2 framebuffer)
{
    const Projector projector(camera, framebuffer);
    std::vector<ScreenLine> lines;
    visitWorld(engine, Walk::Active, [&](const SceneObject& object) {
        for (const auto& component : object.components()) {
            const auto* collider = dynamic_cast<const Collider*>(component.get());
            if (collider == nullptr || !collider->isEnabled()) continue;
            const glm::mat4 toWorld = object.localToWorld();
            const bool trigger = collider->isTrigger();
            if (const auto* b = dynamic_cast<const BoxCollider*>(collider)) {
                box(toWorld, b->center(), b->size(), trigger, projector, lines);
                continue;
            }
            // Round shapes are scaled as the physics world scales them.
            const glm::vec3 scale = glm::abs(object.lossyScale());
            // A sphere stays round by taking the largest scale: radius 0.5 under scale (1, -3, 2)
            // becomes 1.5.
            const float grow = std::max({scale.x, scale.y, scale.z});
            const glm::vec3 center = glm::vec3(toWorld * glm::vec4(collider->center(), 1.0f));
            const glm::mat3 axes(glm::mat3_cast(object.rotation()));
            if (const auto* s = dynamic_cast<const SphereCollider*>(collider)) {
                for (int normal = 0; normal < 3; ++normal)
                    ring(center, s->radius() * grow, axes, normal, trigger, projector, lines);
            } else if (const auto* c = dynamic_cast<const CapsuleCollider*>(collider)) {
                // Clamped because it indexes both the scale and the axes.
                const int along = std::clamp(c->direction(), 0, 2);
                const float radius = c->radius() * std::max(scale[(along + 1) % 3], scale[(along + 2) % 3]);
                // The height includes the round ends: height 2 and radius 0.5 at scale 1 leave a
                // reach of 0.5. A capsule shorter than its width gets 0, and its two rings
                // coincide.
                const float reach = std::max(c->height() * scale[along] * 0.5f - radius, 0.0f);
                const glm::vec3 axis = axes[along];
                for (const float end : {-reach, reach})
                    ring(center + axis * end, radius, axes, along, trigger, projector, lines);
                // Four straight lines join the end rings; the domes beyond them are not outlined.
                for (const int side : {(along + 1) % 3, (along + 2) % 3})
                    for (const float s : {-radius, radius})
                        projector.line(center + axes[side] * s - axis * reach, center + axes[side] * s + axis * reach,
                            trigger, lines);
            }
        }
    });
    return lines;
}

}  // namespace escort::debug
