#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"

namespace escort {

class PhysicsSystem;

// A shape in the object's own axes, centred at `center`, following the object's world
// transform, scale included. A trigger reports contacts and pushes nothing. Switched off, it
// takes no part; switched on again, a pair that overlaps counts as a new meeting. Game code
// changes it through the setters, which tell the physics system what changed: it takes them up
// before the next step.
class Collider : public Component {
public:
    bool isEnabled() const noexcept { return enabled_; }
    void setEnabled(bool enabled);
    bool isTrigger() const noexcept { return isTrigger_; }
    void setTrigger(bool trigger);
    Vec3 center() const noexcept { return center_; }
    void setCenter(Vec3 center);

    static void describe(TypeBuilder<Collider>& t)
    {
        t.field("enabled", &Collider::enabled_)
            .field("isTrigger", &Collider::isTrigger_)
            .field("center", &Collider::center_);
    }

protected:
    // Joins and leaves the physics world with the running scene.
    void attach() override;
    void detach() override;
    // The shape's own fields changed.
    void changed();

private:
    friend class PhysicsSystem;
    static constexpr std::uint32_t kNotInWorld = ~std::uint32_t{0};

    bool enabled_ = true;
    bool isTrigger_ = false;
    Vec3 center_{0.0f};
    std::uint32_t slot_ = kNotInWorld;  // its place in the physics system, while it is in the world
};

class BoxCollider final : public Collider {
public:
    Vec3 size() const noexcept { return size_; }
    void setSize(Vec3 size);
    static void describe(TypeBuilder<BoxCollider>& t) { t.inherit<Collider>().field("size", &BoxCollider::size_); }

private:
    Vec3 size_{1.0f};
};

class SphereCollider final : public Collider {
public:
    float radius() const noexcept { return radius_; }
    void setRadius(float radius);
    static void describe(TypeBuilder<SphereCollider>& t)
    {
        t.inherit<Collider>().field("radius", &SphereCollider::radius_);
    }

private:
    float radius_ = 0.5f;
};

// A capsule along one own axis (direction 0 x, 1 y, 2 z); height includes both caps.
class CapsuleCollider final : public Collider {
public:
    float radius() const noexcept { return radius_; }
    void setRadius(float radius);
    float height() const noexcept { return height_; }
    void setHeight(float height);
    std::int32_t direction() const noexcept { return direction_; }
    void setDirection(std::int32_t direction);
    static void describe(TypeBuilder<CapsuleCollider>& t)
    {
        t.inherit<Collider>()
            .field("radius", &CapsuleCollider::radius_)
            .field("height", &CapsuleCollider::height_)
            .field("direction", &CapsuleCollider::direction_);
    }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    std::int32_t direction_ = 1;
};

}  // namespace escort
