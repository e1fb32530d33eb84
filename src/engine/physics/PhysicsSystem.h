#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Lifeline.h"
#include "engine/core/Math.h"
#include "engine/physics/bullet/PhysicsTypes.h"

namespace escort {

namespace physics {
class PhysicsWorld;
}

class Behaviour;
class Collider;
class Engine;
class RigidBody;

// Binds the scene's colliders and rigid bodies to the physics world. One step: bring the world
// up to date with the components (flags, objects moved by code, velocities set by the game),
// step it once, write dynamic bodies back to their objects, then deliver the trigger contacts
// that began. A collider joins the rigid body on its own object; colliders elsewhere follow
// their own object's transform.
class PhysicsSystem {
public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    void setGravity(Vec3 gravity);

    void add(RigidBody& body);
    void remove(RigidBody& body);
    void add(Collider& collider);
    void remove(Collider& collider);

    void step(float seconds);

    std::size_t colliders() const noexcept;
    std::size_t bodies() const noexcept;
    // Bodies in play that the physics world moves now, not asleep.
    std::size_t bodiesAwake() const;

private:
    struct BodyEntry;
    static constexpr std::int32_t kNoBody = -1;
    struct ColliderEntry;
    class ParentCache;

    void syncBodies();
    void syncColliders();
    void writeBack();
    void deliverContacts();
    void place(ColliderEntry& entry);
    void unplace(ColliderEntry& entry);
    std::int32_t bodyOf(const Collider& collider) const;  // its index in bodies_, or kNoBody

    Engine& engine_;
    std::unique_ptr<physics::PhysicsWorld> world_;
    // Side by side in the order they joined, as colliders name theirs: by index.
    std::vector<BodyEntry> bodies_;
    std::unordered_map<const RigidBody*, std::int32_t> bodyIndex_;
    // A slot's index is its user id. Entries lie side by side: every step passes over them all.
    std::vector<std::optional<ColliderEntry>> colliderSlots_;
    std::vector<std::uint32_t> freeColliderSlots_;
    std::unordered_map<const Collider*, std::uint32_t> colliderIndex_;
    std::vector<physics::ContactBegin> contacts_;
    std::vector<Behaviour*> receivers_;
};

}  // namespace escort
