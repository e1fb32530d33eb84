#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// A shape in the object's own axes, centred at `center`, following the object's world
// transform, scale included. A trigger reports contacts and pushes nothing. Switched off, it
// takes no part; switched on again, a pair that overlaps counts as a new meeting.
class Collider : public Component {
public:
    bool enabled = true;
    bool isTrigger = false;
    Vec3 center{0.0f};

    static void describe(TypeBuilder<Collider>& t)
    {
        t.field("enabled", &Collider::enabled)
            .field("isTrigger", &Collider::isTrigger)
            .field("center", &Collider::center);
    }

protected:
    // Joins and leaves the physics world with the running scene.
    void attach() override;
    void detach() override;
};

class BoxCollider final : public Collider {
public:
    Vec3 size{1.0f};
    static void describe(TypeBuilder<BoxCollider>& t) { t.inherit<Collider>().field("size", &BoxCollider::size); }
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;
    static void describe(TypeBuilder<SphereCollider>& t)
    {
        t.inherit<Collider>().field("radius", &SphereCollider::radius);
    }
};

// A capsule along one own axis (direction 0 x, 1 y, 2 z); height includes both caps.
class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    std::int32_t direction = 1;
    static void describe(TypeBuilder<CapsuleCollider>& t)
    {
        t.inherit<Collider>()
            .field("radius", &CapsuleCollider::radius)
            .field("height", &CapsuleCollider::height)
            .field("direction", &CapsuleCollider::direction);
    }
};

}  // namespace escort
