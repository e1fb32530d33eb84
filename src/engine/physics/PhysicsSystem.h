#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Lifeline.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/bullet/PhysicsTypes.h"

namespace escort {

namespace physics {
class PhysicsWorld;
}

class Behaviour;
class Collider;
class Engine;
class RigidBody;
class SceneObject;

// Binds the scene's colliders and rigid bodies to the physics world. One step: bring the world
// up to date with what game code changed (flags, shapes, objects moved or switched on or off,
// velocities set), step it once, write the bodies it moved back to their objects, then deliver
// the trigger contacts that began. A collider joins the rigid body on its own object; colliders
// elsewhere follow their own object's transform.
//
// It hears of changes rather than looking for them: the components' setters, an object moved
// (SceneObject.cpp) and objects switched on or off each mark what they touch, once until the
// next step, and a step visits only what was marked and the bodies the world moved. A body or
// collider nobody touches and the world leaves alone costs nothing a step, however many there
// are. Marked things are taken up in the order the bodies joined and the colliders' slots, so
// the world hears of them in the same order whoever marked them.
class PhysicsSystem final : public ObjectFollower {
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

    // Told of changes: a body's or a collider's own fields, by its slot; an object followed here
    // moved, or something above it did (its record: SceneObject keeps it); objects switched on
    // or off, all under `top`.
    void bodyChanged(std::uint32_t slot) noexcept;
    void colliderChanged(std::uint32_t slot) noexcept;
    void moved(std::uint32_t record) noexcept override;
    void switched(const SceneObject& top) noexcept override;

    // Room for as many bodies, colliders and objects again as there are, taken as a scene loads.
    void makeRoom();

    void step(float seconds);

    std::size_t colliders() const noexcept;
    std::size_t bodies() const noexcept { return bodyCount_; }
    // Bodies in play that the physics world moves now, not asleep.
    std::size_t bodiesAwake() const;

private:
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};
    struct BodyEntry;
    struct ColliderEntry;
    struct Followed;
    class ParentCache;

    std::uint32_t follow(SceneObject& object);
    void unfollowIfBare(std::uint32_t record);
    void placeOnObject(std::uint32_t record, std::uint32_t collider);
    void takeOffObject(std::uint32_t record, std::uint32_t collider);
    std::uint32_t bodyOf(const Collider& collider) const;  // the slot of the body it joins, or kNone

    void syncBody(BodyEntry& entry);
    void syncCollider(ColliderEntry& entry);
    void syncBodies();
    void syncColliders();
    void writeBack();
    void deliverContacts();
    void place(ColliderEntry& entry);
    void unplace(ColliderEntry& entry);
    void makeRoomFor(std::size_t bodies, std::size_t colliders);

    Engine& engine_;
    std::unique_ptr<physics::PhysicsWorld> world_;
    // Bodies by their slot in the world; colliders by a slot of their own, which is their user id
    // there. Both side by side in flat tables: a step reaches the few it visits without a search.
    std::vector<std::optional<BodyEntry>> bodySlots_;
    std::size_t bodyCount_ = 0;
    std::vector<std::optional<ColliderEntry>> colliderSlots_;
    std::vector<std::uint32_t> freeColliderSlots_;
    // The objects that carry them: what an object's move marks.
    std::vector<Followed> followed_;
    std::vector<std::uint32_t> freeFollowed_;
    // Marked since the last step.
    std::vector<std::uint32_t> dirtyBodies_;
    std::vector<std::uint32_t> dirtyColliders_;
    // Bodies last written back awake, in the order they joined: one more write-back sees them put
    // to sleep. The bodies synced this step, and the others a write-back visits, gathered.
    std::vector<std::uint32_t> moving_;
    std::vector<std::uint32_t> synced_;
    std::vector<std::uint32_t> others_;
    std::vector<std::uint32_t> visiting_;
    std::uint64_t steps_ = 0;
    // While a write-back places a body's object, its own move is no news.
    std::uint32_t writing_ = kNone;
    std::vector<physics::ContactBegin> contacts_;
    std::vector<Behaviour*> receivers_;
};

}  // namespace escort
