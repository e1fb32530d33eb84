#pragma once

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

    std::size_t colliders() const noexcept { return colliderSlots_.size() - freeColliderSlots_.size(); }
    std::size_t bodies() const noexcept { return bodies_.size(); }
    // Bodies in play that the physics world moves now, not asleep.
    std::size_t bodiesAwake() const;

private:
    struct BodyEntry;
    struct ColliderEntry;
    class ParentCache;

    void syncBodies();
    void syncColliders();
    void writeBack();
    void deliverContacts();
    void place(ColliderEntry& entry);
    void unplace(ColliderEntry& entry);
    BodyEntry* bodyOf(const Collider& collider);

    Engine& engine_;
    std::unique_ptr<physics::PhysicsWorld> world_;
    std::vector<std::unique_ptr<BodyEntry>> bodies_;
    std::unordered_map<const RigidBody*, BodyEntry*> bodyIndex_;
    std::vector<std::unique_ptr<ColliderEntry>> colliderSlots_;  // a slot's index is its user id
    std::vector<std::uint32_t> freeColliderSlots_;
    std::unordered_map<const Collider*, std::uint32_t> colliderIndex_;
    std::vector<physics::ContactBegin> contacts_;
    std::vector<Behaviour*> receivers_;
};

}  // namespace escort
