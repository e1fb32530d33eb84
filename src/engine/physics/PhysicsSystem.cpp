#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Guarded.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/PhysicsWorld.h"

namespace escort {

namespace {

physics::Pose worldPose(const SceneObject& object)
{
    return {object.position(), object.rotation()};
}

// Objects moved by the physics world come back through their parents' inverse; a difference
// this small is that arithmetic, not a move by game code.
bool samePose(const physics::Pose& a, const physics::Pose& b)
{
    const Vec3 d = a.position - b.position;
    return glm::dot(d, d) < 1e-10f && std::abs(glm::dot(a.rotation, b.rotation)) > 1.0f - 1e-7f;
}

// Which of the collider classes it is, found once: every step reads the shape again, and a
// type test per collider per step was a tenth of a busy dome's frame.
enum class ColliderClass { Box, Sphere, Capsule, Other };

ColliderClass classOf(const Collider& collider)
{
    if (dynamic_cast<const BoxCollider*>(&collider) != nullptr) return ColliderClass::Box;
    if (dynamic_cast<const SphereCollider*>(&collider) != nullptr) return ColliderClass::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(&collider) != nullptr) return ColliderClass::Capsule;
    return ColliderClass::Other;
}

physics::Shape shapeOf(const Collider& collider, ColliderClass kind)
{
    physics::Shape shape;
    shape.center = collider.center;
    switch (kind) {
    case ColliderClass::Box:
        shape.kind = physics::ShapeKind::Box;
        shape.size = static_cast<const BoxCollider&>(collider).size;
        break;
    case ColliderClass::Sphere:
        shape.kind = physics::ShapeKind::Sphere;
        shape.radius = static_cast<const SphereCollider&>(collider).radius;
        break;
    case ColliderClass::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        shape.kind = physics::ShapeKind::Capsule;
        shape.radius = capsule.radius;
        shape.height = capsule.height;
        shape.axis = std::clamp(capsule.direction, 0, 2);
        break;
    }
    case ColliderClass::Other:
        break;
    }
    return shape;
}

// Whether the collider's fields no longer give the shape it was placed with: what shapeOf would
// build, compared field by field without building it, for every collider at every step.
bool shapeChanged(const Collider& collider, ColliderClass kind, const physics::Shape& placed)
{
    if (collider.center != placed.center) return true;
    switch (kind) {
    case ColliderClass::Box:
        return static_cast<const BoxCollider&>(collider).size != placed.size;
    case ColliderClass::Sphere:
        return static_cast<const SphereCollider&>(collider).radius != placed.radius;
    case ColliderClass::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        return capsule.radius != placed.radius || capsule.height != placed.height ||
            std::clamp(capsule.direction, 0, 2) != placed.axis;
    }
    case ColliderClass::Other:
        break;
    }
    return false;
}

// Whether objects are active in the hierarchy, asked of one after another in a pass that
// switches nothing: the answer for the last parent is kept, and the pieces of a tower, side by
// side in the lists, share theirs instead of each walking up through it.
class ActiveObjects {
public:
    bool active(const SceneObject& object)
    {
        if (!object.activeSelf()) return false;
        const SceneObject* parent = object.parent();
        if (parent == nullptr) return true;
        if (parent != parent_) {
            parent_ = parent;
            parentActive_ = parent->isActive();
        }
        return parentActive_;
    }

private:
    const SceneObject* parent_ = nullptr;
    bool parentActive_ = false;
};

}  // namespace

struct PhysicsSystem::BodyEntry {
    RigidBody* component;
    physics::BodyId id;
    bool enabled = true;
    bool kinematic = false;
    bool gravity = true;
    bool frozen = false;
    physics::Pose written;  // where the world last put the object
    std::uint64_t seen = 0;  // the object's placement when its pose was last looked at
    Vec3 writtenVelocity{0.0f};
    Vec3 writtenAngularVelocity{0.0f};
    bool writtenAsleep = false;  // written back since it fell asleep
};

struct PhysicsSystem::ColliderEntry {
    Collider* component;
    ColliderClass kind = ColliderClass::Other;
    LifelineHandle line;
    std::optional<physics::ColliderId> id;
    std::int32_t body = kNoBody;  // the body it joined, by index
    physics::Shape shape;
    Vec3 scale{1.0f};
    physics::Pose pose;
    std::uint64_t seen = 0;  // the object's placement when pose and scale were last looked at
    bool inPlay = true;
    bool trigger = false;
};

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine), world_(std::make_unique<physics::PhysicsWorld>())
{
    constexpr std::size_t kBehavioursOnAnObject = 16;
    receivers_.reserve(kBehavioursOnAnObject);
}

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::setGravity(Vec3 gravity)
{
    world_->setGravity(gravity);
}

// ---- bodies --------------------------------------------------------------------------------

void PhysicsSystem::add(RigidBody& rb)
{
    BodyEntry entry;
    entry.component = &rb;
    entry.kinematic = rb.isKinematic;
    entry.gravity = rb.useGravity;
    entry.frozen = rb.freezeRotation;
    entry.written = worldPose(rb.object());
    entry.seen = rb.object().placement();
    entry.writtenVelocity = rb.velocity;
    entry.writtenAngularVelocity = rb.angularVelocity;
    entry.id = world_->addBody(entry.written,
        {rb.isKinematic, rb.useGravity, rb.mass, rb.velocity, rb.angularVelocity, rb.freezeRotation, rb.debris});
    entry.enabled = true;
    const auto body = static_cast<std::int32_t>(bodies_.size());
    bodies_.push_back(entry);
    bodyIndex_[&rb] = body;
    // Colliders already on the object join the body.
    for (auto& slot : colliderSlots_)
        if (slot && slot->body == kNoBody && &slot->component->object() == &rb.object()) {
            unplace(*slot);
            slot->body = body;
            place(*slot);
        }
}

void PhysicsSystem::remove(RigidBody& rb)
{
    const auto it = bodyIndex_.find(&rb);
    if (it == bodyIndex_.end()) return;
    const std::int32_t body = it->second;
    // Its colliders stay, following their object from now on.
    for (auto& slot : colliderSlots_)
        if (slot && slot->body == body) {
            unplace(*slot);
            slot->body = kNoBody;
            place(*slot);
        }
    world_->removeBody(bodies_[std::size_t(body)].id);
    bodyIndex_.erase(it);
    bodies_.erase(bodies_.begin() + body);
    // The bodies after it move down one place.
    for (auto& [rigid, index] : bodyIndex_)
        if (index > body) --index;
    for (auto& slot : colliderSlots_)
        if (slot && slot->body > body) --slot->body;
}

std::int32_t PhysicsSystem::bodyOf(const Collider& collider) const
{
    RigidBody* rb = collider.object().findComponent<RigidBody>();
    if (rb == nullptr) return kNoBody;
    const auto it = bodyIndex_.find(rb);
    return it == bodyIndex_.end() ? kNoBody : it->second;
}

// ---- colliders -----------------------------------------------------------------------------

void PhysicsSystem::add(Collider& collider)
{
    std::uint32_t slot;
    if (!freeColliderSlots_.empty()) {
        slot = freeColliderSlots_.back();
        freeColliderSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(colliderSlots_.size());
        colliderSlots_.emplace_back();
        // Room taken as the world fills, not in the steady frames that remove colliders or bring
        // contacts.
        freeColliderSlots_.reserve(colliderSlots_.capacity());
        contacts_.reserve(4 * colliderSlots_.size());
    }
    ColliderEntry& entry = colliderSlots_[slot].emplace();
    entry.component = &collider;
    entry.kind = classOf(collider);
    entry.line = collider.lifeline();
    entry.body = bodyOf(collider);
    colliderIndex_[&collider] = slot;
    place(entry);
}

std::size_t PhysicsSystem::colliders() const noexcept
{
    return colliderSlots_.size() - freeColliderSlots_.size();
}

std::size_t PhysicsSystem::bodies() const noexcept
{
    return bodies_.size();
}

void PhysicsSystem::remove(Collider& collider)
{
    const auto it = colliderIndex_.find(&collider);
    if (it == colliderIndex_.end()) return;
    unplace(*colliderSlots_[it->second]);
    colliderSlots_[it->second].reset();
    freeColliderSlots_.push_back(it->second);
    colliderIndex_.erase(it);
}

void PhysicsSystem::place(ColliderEntry& entry)
{
    const Collider& c = *entry.component;
    const SceneObject& object = c.object();
    entry.shape = shapeOf(c, entry.kind);
    entry.scale = object.lossyScale();
    entry.pose = worldPose(object);
    entry.seen = object.placement();
    entry.trigger = c.isTrigger;
    entry.inPlay = c.enabled && object.isActive();
    std::optional<physics::BodyId> body;
    if (entry.body != kNoBody) body = bodies_[std::size_t(entry.body)].id;
    entry.id = world_->addCollider(colliderIndex_.at(&c), entry.shape, entry.scale, entry.pose, entry.trigger, body);
    if (!entry.inPlay) world_->setColliderEnabled(*entry.id, false);
}

void PhysicsSystem::unplace(ColliderEntry& entry)
{
    if (entry.id && world_->contains(*entry.id)) world_->removeCollider(*entry.id);
    entry.id.reset();
}

// ---- the step ------------------------------------------------------------------------------

void PhysicsSystem::syncBodies()
{
    ActiveObjects objects;
    for (auto& entry : bodies_) {
        const RigidBody& rb = *entry.component;
        const SceneObject& object = rb.object();
        const bool active = objects.active(object);
        if (active != entry.enabled) {
            world_->setBodyEnabled(entry.id, active);
            entry.enabled = active;
        }
        if (!active) continue;
        if (rb.isKinematic != entry.kinematic) world_->setKinematic(entry.id, entry.kinematic = rb.isKinematic);
        if (rb.useGravity != entry.gravity) world_->setGravity(entry.id, entry.gravity = rb.useGravity);
        if (rb.freezeRotation != entry.frozen) world_->setRotationLocked(entry.id, entry.frozen = rb.freezeRotation);
        // Moved since it was last looked at: by the world's own write-back, or by game code.
        if (object.placement() != entry.seen) {
            const physics::Pose pose = worldPose(object);
            if (!samePose(pose, entry.written)) {
                world_->teleport(entry.id, pose);
                entry.written = pose;
            }
            entry.seen = object.placement();
        }
        if (rb.isKinematic) continue;
        if (rb.velocity != entry.writtenVelocity) world_->setVelocity(entry.id, rb.velocity);
        if (rb.angularVelocity != entry.writtenAngularVelocity)
            world_->setAngularVelocity(entry.id, rb.angularVelocity);
    }
}

void PhysicsSystem::syncColliders()
{
    ActiveObjects objects;
    for (auto& slot : colliderSlots_) {
        if (!slot) continue;
        ColliderEntry& entry = *slot;
        const Collider& c = *entry.component;
        const SceneObject& object = c.object();
        if (shapeChanged(c, entry.kind, entry.shape)) {
            unplace(entry);
            place(entry);
            continue;
        }
        const bool inPlay = c.enabled && objects.active(object);
        if (inPlay != entry.inPlay) world_->setColliderEnabled(*entry.id, entry.inPlay = inPlay);
        if (c.isTrigger != entry.trigger) world_->setTrigger(*entry.id, entry.trigger = c.isTrigger);
        if (!inPlay || entry.body != kNoBody || object.placement() == entry.seen) continue;
        const physics::Pose pose = worldPose(object);
        const Vec3 scale = object.lossyScale();
        if (!samePose(pose, entry.pose) || scale != entry.scale) {
            world_->setColliderPose(*entry.id, pose, scale);
            entry.pose = pose;
            entry.scale = scale;
        }
        entry.seen = object.placement();
    }
}

std::size_t PhysicsSystem::bodiesAwake() const
{
    return std::size_t(std::count_if(bodies_.begin(), bodies_.end(),
        [&](const BodyEntry& entry) { return entry.enabled && world_->isAwake(entry.id); }));
}

// Places an object at a world pose given by the physics, as setPosition and setRotation would,
// with its parent's transform worked out once for all its children that the physics moves: the
// pieces of a fallen tower are many children of one object.
class PhysicsSystem::ParentCache {
public:
    void place(SceneObject& object, const physics::Pose& pose, bool turn)
    {
        const SceneObject* parent = object.parent();
        if (parent == nullptr) {
            object.setPosition(pose.position);
            if (turn) object.setRotation(pose.rotation);
            return;
        }
        if (parent != parent_ || parent->placement() != placement_) {
            parent_ = parent;
            placement_ = parent->placement();
            toWorld_ = parent->localToWorld();
            fromWorld_ = glm::inverse(toWorld_);
            rotation_ = parent->rotation();
        }
        object.setLocalPosition(Vec3(fromWorld_ * glm::vec4(pose.position, 1.0f)));
        if (turn) object.setLocalRotation(glm::inverse(rotation_) * pose.rotation);
    }

    // Where the object placed last now stands, as worldPose would read it.
    physics::Pose placed(const SceneObject& object) const
    {
        if (object.parent() == nullptr) return worldPose(object);
        return {Vec3(toWorld_ * glm::vec4(object.localPosition(), 1.0f)), object.rotation()};
    }

private:
    const SceneObject* parent_ = nullptr;
    std::uint64_t placement_ = 0;
    Mat4 toWorld_{1.0f};
    Mat4 fromWorld_{1.0f};
    Quat rotation_ = kNoRotation;
};

void PhysicsSystem::writeBack()
{
    ParentCache parents;
    for (auto& entry : bodies_) {
        if (!entry.enabled || entry.kinematic) continue;
        // A body asleep has stopped where it was written last, its velocity zero; whatever
        // wakes it (a teleport, a velocity, a push) wakes it before the step.
        const bool awake = world_->isAwake(entry.id);
        if (!awake && entry.writtenAsleep) continue;
        entry.writtenAsleep = !awake;
        RigidBody& rb = *entry.component;
        SceneObject& object = rb.object();
        parents.place(object, world_->bodyPose(entry.id), !entry.frozen);
        entry.written = parents.placed(object);
        entry.seen = object.placement();
        rb.velocity = entry.writtenVelocity = world_->velocity(entry.id);
        rb.angularVelocity = entry.writtenAngularVelocity = world_->angularVelocity(entry.id);
    }
}

void PhysicsSystem::deliverContacts()
{
    const auto begun = world_->begunContacts();
    if (contacts_.capacity() < begun.size()) contacts_.reserve(2 * begun.size());
    contacts_.assign(begun.begin(), begun.end());
    const auto deliver = [&](Collider& to, Collider& other) {
        // A hook may add components to the object: deliver to the ones there now.
        receivers_.clear();
        for (const auto& c : to.object().components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers_.push_back(b);
        for (Behaviour* b : receivers_)
            if (b->isAlive()) engine_.guarded(*b, "trigger contact", [&] { b->onTriggerContact(other); });
    };
    const auto live = [&](std::uint32_t user) -> Collider* {
        if (user >= colliderSlots_.size() || !colliderSlots_[user]) return nullptr;
        ColliderEntry& e = *colliderSlots_[user];
        if (!e.line.alive() || !e.component->enabled || !e.component->object().isActive()) return nullptr;
        return e.component;
    };
    // By index and by value: a hook that switches an object on adds colliders, and the room
    // those take may move this list.
    for (std::size_t i = 0; i < contacts_.size(); ++i) {
        const physics::ContactBegin contact = contacts_[i];
        // A hook earlier in this step may have switched either collider off (a one-shot
        // trigger): then this meeting no longer counts. Once a meeting is delivered, both sides
        // hear of it, whatever the first side does.
        Collider* a = live(contact.a);
        Collider* b = live(contact.b);
        if (a == nullptr || b == nullptr) continue;
        deliver(*a, *b);
        deliver(*b, *a);
    }
}

void PhysicsSystem::step(float seconds)
{
    syncBodies();
    syncColliders();
    world_->step(seconds);
    writeBack();
    deliverContacts();
}

}  // namespace escort
