#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <iterator>

#include "engine/Engine.h"
#include "engine/core/Guarded.h"
#include "engine/core/SceneTree.h"
#include "engine/core/TypeInfo.h"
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
    shape.center = collider.center();
    switch (kind) {
    case ColliderClass::Box:
        shape.kind = physics::ShapeKind::Box;
        shape.size = static_cast<const BoxCollider&>(collider).size();
        break;
    case ColliderClass::Sphere:
        shape.kind = physics::ShapeKind::Sphere;
        shape.radius = static_cast<const SphereCollider&>(collider).radius();
        break;
    case ColliderClass::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        shape.kind = physics::ShapeKind::Capsule;
        shape.radius = capsule.radius();
        shape.height = capsule.height();
        shape.axis = std::clamp(capsule.direction(), 0, 2);
        break;
    }
    case ColliderClass::Other:
        break;
    }
    return shape;
}

// Whether the collider's fields no longer give the shape it was placed with: what shapeOf would
// build, compared field by field without building it.
bool shapeChanged(const Collider& collider, ColliderClass kind, const physics::Shape& placed)
{
    if (collider.center() != placed.center) return true;
    switch (kind) {
    case ColliderClass::Box:
        return static_cast<const BoxCollider&>(collider).size() != placed.size;
    case ColliderClass::Sphere:
        return static_cast<const SphereCollider&>(collider).radius() != placed.radius;
    case ColliderClass::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        return capsule.radius() != placed.radius || capsule.height() != placed.height ||
            std::clamp(capsule.direction(), 0, 2) != placed.axis;
    }
    case ColliderClass::Other:
        break;
    }
    return false;
}

}  // namespace

struct PhysicsSystem::BodyEntry {
    RigidBody* component = nullptr;
    physics::BodyId id;  // its serial is the order bodies joined in
    std::uint32_t record = kNone;  // its object's
    std::uint32_t nextOnObject = kNone;  // another body on the same object
    bool enabled = true;
    bool kinematic = false;
    bool gravity = true;
    bool frozen = false;
    physics::Pose written;  // where the world last put the object
    std::uint64_t seen = 0;  // the object's placement when its pose was last looked at
    Vec3 writtenVelocity{0.0f};
    Vec3 writtenAngularVelocity{0.0f};
    bool writtenAsleep = false;  // written back since it fell asleep
    bool dirty = false;  // marked since the last step
    std::uint64_t visitedIn = 0;  // the last step whose write-back listed it
};

struct PhysicsSystem::ColliderEntry {
    Collider* component = nullptr;
    ColliderClass kind = ColliderClass::Other;
    LifelineHandle line;
    std::optional<physics::ColliderId> id;
    std::uint32_t body = kNone;  // the slot of the body it joined
    std::uint32_t record = kNone;  // its object's
    std::uint32_t nextOnObject = kNone;  // the next collider on the same object, by slot
    physics::Shape shape;
    Vec3 scale{1.0f};
    physics::Pose pose;
    std::uint64_t seen = 0;  // the object's placement when pose and scale were last looked at
    bool inPlay = true;
    bool trigger = false;
    bool dirty = false;  // marked since the last step
};

// An object that carries bodies or colliders in the world, and which.
struct PhysicsSystem::Followed {
    SceneObject* object = nullptr;
    std::uint32_t firstBody = kNone;
    std::uint32_t firstCollider = kNone;  // the lowest slot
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

// Room taken as the world fills, not in the steady frames that bring contacts, clone or mark:
// everything the tables hold may be marked at once, or moving.
void PhysicsSystem::makeRoomFor(std::size_t bodies, std::size_t colliders)
{
    if (dirtyBodies_.capacity() < bodies) {
        for (auto* list : {&dirtyBodies_, &moving_, &synced_, &others_}) list->reserve(2 * bodies);
        visiting_.reserve(4 * bodies);
    }
    if (dirtyColliders_.capacity() < colliders) {
        dirtyColliders_.reserve(2 * colliders);
        freeColliderSlots_.reserve(2 * colliders);
        contacts_.reserve(4 * colliders);
    }
    const std::size_t objects = bodies + colliders;
    if (freeFollowed_.capacity() < objects) {
        followed_.reserve(2 * objects);
        freeFollowed_.reserve(2 * objects);
    }
}

void PhysicsSystem::makeRoom()
{
    constexpr std::size_t kFew = 256;
    world_->makeRoom();
    const std::size_t bodies = 2 * bodySlots_.size() + kFew;
    const std::size_t colliders = 2 * colliderSlots_.size() + kFew;
    bodySlots_.reserve(bodies);
    colliderSlots_.reserve(colliders);
    makeRoomFor(bodies, colliders);
}

// ---- the objects followed -------------------------------------------------------------------

std::uint32_t PhysicsSystem::follow(SceneObject& object)
{
    if (object.followRecord() != kNone) return object.followRecord();
    std::uint32_t record;
    if (!freeFollowed_.empty()) {
        record = freeFollowed_.back();
        freeFollowed_.pop_back();
    } else {
        record = static_cast<std::uint32_t>(followed_.size());
        followed_.emplace_back();
    }
    followed_[record] = Followed{&object, kNone, kNone};
    object.setFollowRecord(record);
    return record;
}

void PhysicsSystem::unfollowIfBare(std::uint32_t record)
{
    Followed& f = followed_[record];
    if (f.firstBody != kNone || f.firstCollider != kNone) return;
    f.object->setFollowRecord(kNone);
    f.object = nullptr;
    freeFollowed_.push_back(record);
}

// An object's colliders are kept in slot order: the order a body that joins takes them in.
void PhysicsSystem::placeOnObject(std::uint32_t record, std::uint32_t collider)
{
    std::uint32_t* link = &followed_[record].firstCollider;
    while (*link != kNone && *link < collider) link = &colliderSlots_[*link]->nextOnObject;
    colliderSlots_[collider]->nextOnObject = *link;
    *link = collider;
}

void PhysicsSystem::takeOffObject(std::uint32_t record, std::uint32_t collider)
{
    std::uint32_t* link = &followed_[record].firstCollider;
    while (*link != collider) link = &colliderSlots_[*link]->nextOnObject;
    *link = colliderSlots_[collider]->nextOnObject;
}

// ---- marks ---------------------------------------------------------------------------------

void PhysicsSystem::bodyChanged(std::uint32_t slot) noexcept
{
    BodyEntry& entry = *bodySlots_[slot];
    if (entry.dirty) return;
    entry.dirty = true;
    dirtyBodies_.push_back(slot);
}

void PhysicsSystem::colliderChanged(std::uint32_t slot) noexcept
{
    ColliderEntry& entry = *colliderSlots_[slot];
    if (entry.dirty) return;
    entry.dirty = true;
    dirtyColliders_.push_back(slot);
}

void PhysicsSystem::moved(std::uint32_t record) noexcept
{
    const Followed& f = followed_[record];
    for (std::uint32_t b = f.firstBody; b != kNone; b = bodySlots_[b]->nextOnObject)
        if (b != writing_) bodyChanged(b);
    // What rides the body being written back moves with it: the world put it there.
    for (std::uint32_t c = f.firstCollider; c != kNone; c = colliderSlots_[c]->nextOnObject)
        if (writing_ == kNone || colliderSlots_[c]->body != writing_) colliderChanged(c);
}

void PhysicsSystem::switched(const SceneObject& top) noexcept
{
    visitTree(top, Walk::Everything, [this](const SceneObject& object) {
        if (object.followRecord() != kNone) moved(object.followRecord());
    });
}

// ---- bodies --------------------------------------------------------------------------------

void PhysicsSystem::add(RigidBody& rb)
{
    const std::uint32_t record = follow(rb.object());
    BodyEntry entry;
    entry.component = &rb;
    entry.record = record;
    entry.kinematic = rb.isKinematic_;
    entry.gravity = rb.useGravity_;
    entry.frozen = rb.freezeRotation_;
    entry.written = worldPose(rb.object());
    entry.seen = rb.object().placement();
    entry.writtenVelocity = rb.velocity_;
    entry.writtenAngularVelocity = rb.angularVelocity_;
    entry.id = world_->addBody(entry.written,
        {rb.isKinematic_, rb.useGravity_, rb.mass, rb.velocity_, rb.angularVelocity_, rb.freezeRotation_, rb.debris});
    entry.enabled = true;
    const std::uint32_t slot = entry.id.slot;
    if (bodySlots_.size() <= slot) bodySlots_.resize(slot + 1);
    entry.nextOnObject = followed_[record].firstBody;
    followed_[record].firstBody = slot;
    bodySlots_[slot].emplace(entry);
    ++bodyCount_;
    rb.slot_ = slot;
    makeRoomFor(bodySlots_.size(), colliderSlots_.size());
    // Not yet written back asleep: the next write-back looks at it.
    moving_.push_back(slot);
    // Colliders already on the object join the body.
    for (std::uint32_t c = followed_[record].firstCollider; c != kNone; c = colliderSlots_[c]->nextOnObject) {
        ColliderEntry& collider = *colliderSlots_[c];
        if (collider.body != kNone) continue;
        unplace(collider);
        collider.body = slot;
        place(collider);
    }
}

void PhysicsSystem::remove(RigidBody& rb)
{
    if (rb.slot_ == RigidBody::kNotInWorld) return;
    const std::uint32_t slot = rb.slot_;
    const BodyEntry& entry = *bodySlots_[slot];
    const std::uint32_t record = entry.record;
    // Its colliders stay, following their object from now on.
    for (std::uint32_t c = followed_[record].firstCollider; c != kNone; c = colliderSlots_[c]->nextOnObject) {
        ColliderEntry& collider = *colliderSlots_[c];
        if (collider.body != slot) continue;
        unplace(collider);
        collider.body = kNone;
        place(collider);
    }
    world_->removeBody(entry.id);
    // Its slot may soon hold a body that joins later: the list keeps the order of joining.
    std::erase(moving_, slot);
    std::uint32_t* link = &followed_[record].firstBody;
    while (*link != slot) link = &bodySlots_[*link]->nextOnObject;
    *link = entry.nextOnObject;
    bodySlots_[slot].reset();
    --bodyCount_;
    rb.slot_ = RigidBody::kNotInWorld;
    unfollowIfBare(record);
}

std::uint32_t PhysicsSystem::bodyOf(const Collider& collider) const
{
    const RigidBody* rb = collider.object().findComponent<RigidBody>();
    return rb == nullptr ? kNone : rb->slot_;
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
        makeRoomFor(bodySlots_.size(), colliderSlots_.size());
    }
    ColliderEntry& entry = colliderSlots_[slot].emplace();
    entry.component = &collider;
    entry.kind = classOf(collider);
    entry.line = collider.lifeline();
    entry.body = bodyOf(collider);
    entry.record = follow(collider.object());
    collider.slot_ = slot;
    placeOnObject(entry.record, slot);
    place(entry);
}

std::size_t PhysicsSystem::colliders() const noexcept
{
    return colliderSlots_.size() - freeColliderSlots_.size();
}

void PhysicsSystem::remove(Collider& collider)
{
    if (collider.slot_ == Collider::kNotInWorld) return;
    const std::uint32_t slot = collider.slot_;
    ColliderEntry& entry = *colliderSlots_[slot];
    const std::uint32_t record = entry.record;
    unplace(entry);
    takeOffObject(record, slot);
    colliderSlots_[slot].reset();
    freeColliderSlots_.push_back(slot);
    collider.slot_ = Collider::kNotInWorld;
    unfollowIfBare(record);
}

void PhysicsSystem::place(ColliderEntry& entry)
{
    const Collider& c = *entry.component;
    const SceneObject& object = c.object();
    entry.shape = shapeOf(c, entry.kind);
    entry.scale = object.lossyScale();
    entry.pose = worldPose(object);
    entry.seen = object.placement();
    entry.trigger = c.isTrigger_;
    entry.inPlay = c.enabled_ && object.isActive();
    std::optional<physics::BodyId> body;
    if (entry.body != kNone) body = bodySlots_[entry.body]->id;
    entry.id = world_->addCollider(c.slot_, entry.shape, entry.scale, entry.pose, entry.trigger, body);
    if (!entry.inPlay) world_->setColliderEnabled(*entry.id, false);
}

void PhysicsSystem::unplace(ColliderEntry& entry)
{
    if (entry.id && world_->contains(*entry.id)) world_->removeCollider(*entry.id);
    entry.id.reset();
}

// ---- the step ------------------------------------------------------------------------------

void PhysicsSystem::syncBody(BodyEntry& entry)
{
    const RigidBody& rb = *entry.component;
    const SceneObject& object = rb.object();
    const bool active = object.isActive();
    if (active != entry.enabled) {
        world_->setBodyEnabled(entry.id, active);
        entry.enabled = active;
    }
    if (!active) return;
    if (rb.isKinematic_ != entry.kinematic) world_->setKinematic(entry.id, entry.kinematic = rb.isKinematic_);
    if (rb.useGravity_ != entry.gravity) world_->setGravity(entry.id, entry.gravity = rb.useGravity_);
    if (rb.freezeRotation_ != entry.frozen) world_->setRotationLocked(entry.id, entry.frozen = rb.freezeRotation_);
    // Moved since it was last looked at: by the world's own write-back, or by game code.
    if (object.placement() != entry.seen) {
        const physics::Pose pose = worldPose(object);
        if (!samePose(pose, entry.written)) {
            world_->teleport(entry.id, pose);
            entry.written = pose;
        }
        entry.seen = object.placement();
    }
    if (rb.isKinematic_) return;
    if (rb.velocity_ != entry.writtenVelocity) world_->setVelocity(entry.id, rb.velocity_);
    if (rb.angularVelocity_ != entry.writtenAngularVelocity) world_->setAngularVelocity(entry.id, rb.angularVelocity_);
}

void PhysicsSystem::syncCollider(ColliderEntry& entry)
{
    const Collider& c = *entry.component;
    const SceneObject& object = c.object();
    if (shapeChanged(c, entry.kind, entry.shape)) {
        unplace(entry);
        place(entry);
        return;
    }
    const bool inPlay = c.enabled_ && object.isActive();
    if (inPlay != entry.inPlay) world_->setColliderEnabled(*entry.id, entry.inPlay = inPlay);
    if (c.isTrigger_ != entry.trigger) world_->setTrigger(*entry.id, entry.trigger = c.isTrigger_);
    if (!inPlay || entry.body != kNone || object.placement() == entry.seen) return;
    const physics::Pose pose = worldPose(object);
    const Vec3 scale = object.lossyScale();
    if (!samePose(pose, entry.pose) || scale != entry.scale) {
        world_->setColliderPose(*entry.id, pose, scale);
        entry.pose = pose;
        entry.scale = scale;
    }
    entry.seen = object.placement();
}

// The bodies marked, in the order they joined; each is looked at in the write-back after the
// step too, as whatever woke it may have left it asleep or awake.
void PhysicsSystem::syncBodies()
{
    const auto gone = [this](std::uint32_t slot) { return !bodySlots_[slot] || !bodySlots_[slot]->dirty; };
    dirtyBodies_.erase(std::remove_if(dirtyBodies_.begin(), dirtyBodies_.end(), gone), dirtyBodies_.end());
    std::sort(dirtyBodies_.begin(), dirtyBodies_.end(),
        [this](std::uint32_t a, std::uint32_t b) { return bodySlots_[a]->id.serial < bodySlots_[b]->id.serial; });
    for (const std::uint32_t slot : dirtyBodies_) {
        BodyEntry& entry = *bodySlots_[slot];
        if (!entry.dirty) continue;  // marked twice
        entry.dirty = false;
        syncBody(entry);
        synced_.push_back(slot);
    }
    dirtyBodies_.clear();
}

void PhysicsSystem::syncColliders()
{
    std::sort(dirtyColliders_.begin(), dirtyColliders_.end());
    for (const std::uint32_t slot : dirtyColliders_) {
        if (!colliderSlots_[slot] || !colliderSlots_[slot]->dirty) continue;
        ColliderEntry& entry = *colliderSlots_[slot];
        entry.dirty = false;
        syncCollider(entry);
    }
    dirtyColliders_.clear();
}

std::size_t PhysicsSystem::bodiesAwake() const
{
    std::size_t awake = 0;
    for (const auto& entry : bodySlots_)
        if (entry && entry->enabled && world_->isAwake(entry->id)) ++awake;
    return awake;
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

// The bodies to write back: those the world moved or woke in the step, those written back awake
// last time (one more write sees them asleep), and those game code changed; in the order they
// joined, as a pass over all of them would take them.
void PhysicsSystem::writeBack()
{
    ++steps_;
    const auto byJoining = [this](std::uint32_t a, std::uint32_t b) {
        return bodySlots_[a]->id.serial < bodySlots_[b]->id.serial;
    };
    // Most are the ones written awake last time, already in order (a body leaving takes its slot
    // out of that list); the others are few.
    for (const std::uint32_t slot : moving_) bodySlots_[slot]->visitedIn = steps_;
    others_.clear();
    const auto list = [this](std::uint32_t slot) {
        if (!bodySlots_[slot]) return;
        BodyEntry& entry = *bodySlots_[slot];
        if (entry.visitedIn == steps_) return;
        entry.visitedIn = steps_;
        others_.push_back(slot);
    };
    for (const std::uint32_t slot : synced_) list(slot);
    for (const std::uint32_t slot : world_->stirred()) list(slot);
    synced_.clear();
    std::sort(others_.begin(), others_.end(), byJoining);
    visiting_.clear();
    std::merge(
        moving_.begin(), moving_.end(), others_.begin(), others_.end(), std::back_inserter(visiting_), byJoining);
    moving_.clear();

    ParentCache parents;
    for (const std::uint32_t slot : visiting_) {
        BodyEntry& entry = *bodySlots_[slot];
        if (!entry.enabled || entry.kinematic) continue;
        // A body asleep has stopped where it was written last, its velocity zero; whatever
        // wakes it (a teleport, a velocity, a push) wakes it before the step.
        const bool awake = world_->isAwake(entry.id);
        if (!awake && entry.writtenAsleep) continue;
        entry.writtenAsleep = !awake;
        RigidBody& rb = *entry.component;
        SceneObject& object = rb.object();
        writing_ = slot;
        parents.place(object, world_->bodyPose(entry.id), !entry.frozen);
        writing_ = kNone;
        entry.written = parents.placed(object);
        entry.seen = object.placement();
        rb.velocity_ = entry.writtenVelocity = world_->velocity(entry.id);
        rb.angularVelocity_ = entry.writtenAngularVelocity = world_->angularVelocity(entry.id);
        if (!entry.writtenAsleep) moving_.push_back(slot);
    }
    visiting_.clear();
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
            if (c->type().behaviour) receivers_.push_back(static_cast<Behaviour*>(c.get()));
        for (Behaviour* b : receivers_)
            if (b->isAlive()) engine_.guarded(*b, "trigger contact", [&] { b->onTriggerContact(other); });
    };
    const auto live = [&](std::uint32_t user) -> Collider* {
        if (user >= colliderSlots_.size() || !colliderSlots_[user]) return nullptr;
        ColliderEntry& e = *colliderSlots_[user];
        if (!e.line.alive() || !e.component->enabled_ || !e.component->object().isActive()) return nullptr;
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
