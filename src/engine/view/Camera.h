#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace escort {

class Engine;

// A camera looks along its own +z with world up; the projection is left-handed to match.
class Camera final : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color background{0.55f, 0.78f, 0.95f, 1.0f};
    bool isMain = true;

    static void describe(TypeBuilder<Camera>& t)
    {
        t.field("fieldOfView", &Camera::fieldOfView)
            .field("nearClip", &Camera::nearClip)
            .field("farClip", &Camera::farClip)
            .field("background", &Camera::background)
            .field("isMain", &Camera::isMain);
    }

    // The first main camera on an active object, in scene order; none is a missing reference.
    static Camera& main(Engine& engine);
    static Camera* findMain(Engine& engine);

    Mat4 view() const;
    Mat4 projection(float aspect) const;
    // Screen pixels have their origin at the top left, y down. `behind` is set for points
    // behind the camera.
    Vec2 worldToScreen(Vec3 world, Vec2 screen, bool* behind = nullptr) const;
};

}  // namespace escort
