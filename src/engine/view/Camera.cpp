/*
 * Finds the scene's main camera and carries world points to screen pixels. view() and projection()
 * bring a point to clip space, from the object's position and rotation at the time of the call,
 * and worldToScreen() divides by w and flips y.
 */
#include "engine/view/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/core/SceneTree.h"

namespace escort {

namespace {
const bool registered = registerComponent<Camera>("Camera");
}  // namespace

Camera* Camera::findMain(Engine& engine)
{
    Camera* main = nullptr;
    findInWorld(engine, Walk::Active, [&](const SceneObject& object) {
        for (const auto& c : object.components())
            if (auto* camera = dynamic_cast<Camera*>(c.get()); camera != nullptr && camera->isMain) {
                main = camera;
                return true;
            }
        return false;
    });
    return main;
}

Camera& Camera::main(Engine& engine)
{
    if (Camera* found = findMain(engine)) return *found;
    missingReference("no main camera in the scene");
}

Mat4 Camera::view() const
{
    const Vec3 eye = object().position();
    const Quat r = object().rotation();
    // Up turns with the object, so a rolled camera rolls the picture.
    return glm::lookAtLH(eye, eye + r * Vec3(0, 0, 1), r * Vec3(0, 1, 0));
}

Mat4 Camera::projection(float aspect) const
{
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Vec2 Camera::worldToScreen(Vec3 world, Vec2 screen, bool* behind) const
{
    const glm::vec4 clip = projection(screen.x / screen.y) * view() * glm::vec4(world, 1.0f);
    if (behind != nullptr) *behind = clip.w <= 0.0f;
    // Level with the eye w is near 0 and would divide to infinity. Points behind keep their
    // negative w and come out mirrored, so check `behind` before using the pixel.
    const float w = std::abs(clip.w) < 1e-6f ? 1e-6f : clip.w;
    const Vec2 ndc{clip.x / w, clip.y / w};
    return {(ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y};
}

}  // namespace escort
