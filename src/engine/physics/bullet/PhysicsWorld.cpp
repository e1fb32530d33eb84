#include "engine/physics/bullet/PhysicsWorld.h"

#include <algorithm>
#include <stdexcept>

#include "engine/physics/bullet/BulletMath.h"

namespace escort::physics {
namespace {

// A body needs some mass to fall; a gram is as light as the game goes.
constexpr float kLightestBody = 1e-3f;

// Bullet sweeps a body through its step when it moves further than this share of its thinnest
// half: beyond that it could pass a wall as thick as that half. Sweeping every falling piece
// would cost a quarter of a crashing tower's step.
constexpr float kSweepFromShare = 1.5f;
// The swept sphere sits a little inside the body's thinnest part.
constexpr float kSweptSphereShare = 0.8f;

// A collider added to a body at the body's own pose should sit on it exactly, not a rounding
// error away.
btTransform snappedToIdentity(const btTransform& t)
{
    constexpr btScalar kNegligible = 1e-6f;
    const btQuaternion q = t.getRotation();
    // The w part needs no test: in a unit quaternion, x, y and z near zero leave w near plus or
    // minus one, and both mean no turn.
    const bool noTurn = btFabs(q.x()) < kNegligible && btFabs(q.y()) < kNegligible && btFabs(q.z()) < kNegligible;
    return noTurn && t.getOrigin().length() < kNegligible ? btTransform::getIdentity() : t;
}

// Writes the record's flags, mass, inertia and thickness into the Bullet body. It reads those
// fields as they stand, so rebuildBody calls it only after storing the new frame.
void applyMotionType(Body& body, const btVector3& worldGravity)
{
    btRigidBody& rigid = *body.rigid;
    if (body.kinematic) {
        rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet takes zero mass as infinite: the inverse mass becomes zero and no impulse moves
        // the body.
        rigid.setMassProps(0.0f, btVector3(0, 0, 0));
        rigid.forceActivationState(DISABLE_DEACTIVATION);
        // A zero threshold turns Bullet's sweep off.
        rigid.setCcdMotionThreshold(0.0f);
    } else {
        rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.setMassProps(body.mass, body.inertia);
        // Forced, because the plain setActivationState refuses to leave DISABLE_DEACTIVATION,
        // which a body that was kinematic still carries.
        rigid.forceActivationState(ACTIVE_TAG);
        rigid.setDeactivationTime(0.0f);
        // With a half thickness of 0.1, a step longer than 0.15 is swept, using a sphere of radius
        // 0.08.
        rigid.setCcdMotionThreshold(body.halfThickness * kSweepFromShare);
        rigid.setCcdSweptSphereRadius(body.halfThickness * kSweptSphereShare);
    }
    rigid.setAngularFactor(body.rotationLocked ? 0.0f : 1.0f);
    // A zero angular factor only blocks new torques and impulses; spin already there would carry
    // on, so it is cleared too.
    if (body.rotationLocked) rigid.setAngularVelocity(btVector3(0, 0, 0));
    // setMassProps changes only the local inertia; the world-space tensor has to be worked out
    // again from it.
    rigid.updateInertiaTensor();
    if (body.gravity) {
        // With the disable flag set, Bullet's world leaves the body's gravity alone when the body
        // is added or the world's gravity changes. Cleared, the body follows the world again.
        rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(worldGravity);
    } else {
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(btVector3(0, 0, 0));
    }
}

}  // namespace

PhysicsWorld::PhysicsWorld(glm::vec3 gravity, const WorldLimits& limits)
    : dynamics_(gravity, limits), debris_(toBullet(gravity))
{
}

// A default handle is refused like a stale one, since serials are counted from 1.
Body& PhysicsWorld::body(BodyId id)
{
    Body* found = bodies_.find(id.slot, id.serial);
    if (found == nullptr) throw std::invalid_argument("physics: no such body");
    return *found;
}

const Body& PhysicsWorld::body(BodyId id) const
{
    const Body* found = bodies_.find(id.slot, id.serial);
    if (found == nullptr) throw std::invalid_argument("physics: no such body");
    return *found;
}

ColliderRecord& PhysicsWorld::collider(ColliderId id)
{
    ColliderRecord* found = colliders_.find(id.slot, id.serial);
    if (found == nullptr) throw std::invalid_argument("physics: no such collider");
    return *found;
}

bool PhysicsWorld::contains(BodyId id) const
{
    return bodies_.find(id.slot, id.serial) != nullptr;
}

bool PhysicsWorld::contains(ColliderId id) const
{
    return colliders_.find(id.slot, id.serial) != nullptr;
}

// A body that is off keeps its colliders out of play whatever their own flags say; those flags are
// kept and count again once the body is back on.
bool PhysicsWorld::inPlay(const ColliderRecord& c) const
{
    return c.enabled && (!c.bodySlot || bodies_.at(*c.bodySlot).enabled);
}

// A solid collider on a body gets only a proxy here, as its solid part acts through the body's own
// shape. The debris world knows a fixed collider by the slot in the proxy's tag, so tagProxy must
// have run before.
void PhysicsWorld::insertIntoWorlds(ColliderRecord& c)
{
    overlaps_.add(*c.proxy);
    if (!c.bodySlot && c.solid()) {
        dynamics_.addFixed(*c.fixedSolid);
        debris_.addFixed(proxyTag(*c.proxy).colliderSlot, c.scaled, c.placement);
    }
}

// Must run while the trigger flag is still the one the collider went in with, or the fixed solid
// would be left behind or removed without having been added.
void PhysicsWorld::takeOutOfWorlds(ColliderRecord& c)
{
    overlaps_.remove(*c.proxy);
    if (!c.bodySlot && c.solid()) {
        dynamics_.removeFixed(*c.fixedSolid);
        debris_.removeFixed(proxyTag(*c.proxy).colliderSlot);
    }
}

// The proxy of a collider on a body is placed afresh, because placeBodyProxies passes over it
// while it or its body is off.
void PhysicsWorld::enterPlay(ColliderRecord& c)
{
    if (c.bodySlot) {
        const Body& b = bodies_.at(*c.bodySlot);
        c.proxy->setWorldTransform(b.objectTransform() * c.placement);
    }
    insertIntoWorlds(c);
}

// Dropping the pairs is what makes a collider that is still touching report again when it returns.
// Changes that must not cause a new report call takeOutOfWorlds alone.
void PhysicsWorld::leavePlay(ColliderRecord& c)
{
    takeOutOfWorlds(c);
    contacts_.forget(c.serial);
}

void PhysicsWorld::rebuildBody(std::uint32_t slot)
{
    Body& b = bodies_.at(slot);
    btRigidBody& rigid = *b.rigid;
    const btTransform object = b.objectTransform();
    const btTransform objectBefore = rigid.getInterpolationWorldTransform() * b.centerOfMassInverse;
    leaveDynamics(slot);

    parts_.clear();
    for (const std::uint32_t c : b.colliders) {
        ColliderRecord& part = colliders_.at(c);
        if (part.enabled && part.solid()) {
            parts_.push_back({&part.scaled, part.shapes.solid.get(), part.placement});
        }
    }
    BodyFrame frame = assembleBody(parts_, b.mass);

    const btVector3 oldCenter = rigid.getWorldTransform().getOrigin();
    rigid.setCollisionShape(frame.shape);
    b.compound = std::move(frame.compound);
    b.centerOfMass = frame.centerOfMass;
    b.centerOfMassInverse = frame.centerOfMass.inverse();
    b.solid = !parts_.empty();
    b.inertia = frame.inertia;
    b.halfThickness = frame.halfThickness;
    unrest(slot);
    rigid.setWorldTransform(object * b.centerOfMass);
    rigid.setInterpolationWorldTransform(objectBefore * b.centerOfMass);
    // The new centre of mass is another point of the same spinning body.
    const btVector3 shift = rigid.getWorldTransform().getOrigin() - oldCenter;
    rigid.setLinearVelocity(rigid.getLinearVelocity() + rigid.getAngularVelocity().cross(shift));

    applyMotionType(b, dynamics_.gravity());
    unsettle(slot);
    if (b.enabled) enterDynamics(slot);
}

// Gives a shape only for a dynamic, freely turning debris body with exactly one enabled solid
// collider that is no box; anything else is left to Bullet. A capsule passes half its spine, so a
// spine of 1 gives 0.5, and a sphere passes 0.
std::optional<DebrisWorld::PieceShape> PhysicsWorld::pieceShapeOf(const Body& b) const
{
    if (!b.debris || b.kinematic || b.rotationLocked) return std::nullopt;
    const ScaledShape* only = nullptr;
    for (const std::uint32_t c : b.colliders) {
        const ColliderRecord& part = colliders_.at(c);
        if (!part.enabled || !part.solid()) continue;
        if (only != nullptr) return std::nullopt;
        only = &part.scaled;
    }
    if (only == nullptr || only->kind == ShapeKind::Box) return std::nullopt;
    const btScalar halfSpine = only->kind == ShapeKind::Capsule ? 0.5f * only->spine : 0.0f;
    return DebrisWorld::PieceShape{only->radius, halfSpine, only->axis};
}

void PhysicsWorld::enterDynamics(std::uint32_t slot)
{
    Body& b = bodies_.at(slot);
    if (b.inDynamics || b.inPile || (b.kinematic && !b.solid)) return;
    if (const auto piece = pieceShapeOf(b)) {
        debris_.addPiece(slot, *b.rigid, *piece, b.mass, b.inertia, b.gravity);
        b.inPile = true;
        return;
    }
    dynamics_.enterBody(*b.rigid, b.solid);
    b.inDynamics = true;
    if (!b.kinematic && !b.listedInBullet) {
        b.listedInBullet = true;
        inBullet_.push_back(slot);
    }
}

void PhysicsWorld::leaveDynamics(std::uint32_t slot)
{
    Body& b = bodies_.at(slot);
    if (b.inDynamics) dynamics_.leaveBody(*b.rigid);
    if (b.inPile) debris_.removePiece(slot);
    b.inDynamics = false;
    b.inPile = false;
    if (b.listedInBullet) {
        b.listedInBullet = false;
        std::erase(inBullet_, slot);
    }
}

void PhysicsWorld::unrest(std::uint32_t slot)
{
    Body& b = bodies_.at(slot);
    b.proxiesAtRest = false;
    if (b.listedRestless) return;
    b.listedRestless = true;
    restless_.push_back(slot);
}

void PhysicsWorld::unsettle(std::uint32_t slot)
{
    Body& b = bodies_.at(slot);
    b.unsettled = 2;
    if (b.listedUnsettled) return;
    b.listedUnsettled = true;
    unsettled_.push_back(slot);
}

// A body leaving the world leaves every list: its slot may soon hold another.
void PhysicsWorld::unlist(std::uint32_t slot)
{
    Body& b = bodies_.at(slot);
    if (b.listedRestless) std::erase(restless_, slot);
    if (b.listedUnsettled) std::erase(unsettled_, slot);
    if (b.listedInBullet) std::erase(inBullet_, slot);
    std::erase(stirred_, slot);
    b.listedRestless = b.listedUnsettled = b.listedInBullet = false;
}

BodyId PhysicsWorld::addBody(const Pose& objectPose, const BodySettings& settings)
{
    dynamics_.requireRoom();
    Body record;
    record.serial = nextBodySerial_++;
    record.kinematic = settings.kinematic;
    record.gravity = settings.gravity;
    record.rotationLocked = settings.lockRotation;
    record.debris = settings.debris;
    record.mass = std::max(settings.mass, kLightestBody);
    record.compound = std::make_unique<btCompoundShape>();
    const btRigidBody::btRigidBodyConstructionInfo info(record.mass, nullptr, record.compound.get());
    record.rigid = std::make_unique<btRigidBody>(info);
    giveRoughSurface(*record.rigid);
    record.rigid->setWorldTransform(toBullet(objectPose));
    record.rigid->setInterpolationWorldTransform(toBullet(objectPose));

    const std::uint32_t serial = record.serial;
    const std::uint32_t slot = bodies_.insert(serial, std::move(record));
    // Room for every body that may come loose as debris, and for every body to be listed at
    // once, taken as the world fills.
    if (settings.debris) debris_.makeRoom(++debrisBodies_, bodies_.slots());
    if (stirred_.capacity() < 2 * bodies_.slots()) {
        for (auto* list : {&restless_, &unsettled_, &inBullet_}) list->reserve(2 * bodies_.slots());
        stirred_.reserve(6 * bodies_.slots());
        stirredPieces_.reserve(4 * bodies_.slots());
    }
    rebuildBody(slot);
    Body& b = bodies_.at(slot);
    dynamics_.takeRoom();
    b.enabled = true;
    enterDynamics(slot);
    if (!b.kinematic) {
        b.rigid->setLinearVelocity(toBullet(settings.velocity));
        if (!b.rotationLocked) b.rigid->setAngularVelocity(toBullet(settings.angularVelocity));
        if (b.inPile) debris_.wake(slot);
    }
    return {slot, serial};
}

void PhysicsWorld::removeBody(BodyId id)
{
    Body& b = body(id);
    leaveDynamics(id.slot);
    unlist(id.slot);
    if (b.enabled) dynamics_.giveBackRoom();
    for (const std::uint32_t slot : b.colliders) {
        ColliderRecord& c = colliders_.at(slot);
        if (b.enabled && c.enabled) leavePlay(c);
        colliders_.erase(slot);
    }
    bodies_.erase(id.slot);
}

void PhysicsWorld::setBodyEnabled(BodyId id, bool enabled)
{
    Body& b = body(id);
    if (b.enabled == enabled) return;
    if (enabled) {
        dynamics_.takeRoom();
        b.enabled = true;
        if (b.kinematic) b.rigid->setInterpolationWorldTransform(b.rigid->getWorldTransform());
        unsettle(id.slot);
        // Its proxies may have been left unplaced when it was switched off.
        if (!b.proxiesAtRest) unrest(id.slot);
        b.rigid->activate(true);
        enterDynamics(id.slot);
        for (const std::uint32_t slot : b.colliders) {
            if (ColliderRecord& c = colliders_.at(slot); c.enabled) enterPlay(c);
        }
    } else {
        for (const std::uint32_t slot : b.colliders) {
            if (ColliderRecord& c = colliders_.at(slot); c.enabled) leavePlay(c);
        }
        leaveDynamics(id.slot);
        dynamics_.giveBackRoom();
        b.enabled = false;
    }
}

ColliderId PhysicsWorld::addCollider(UserId user, const Shape& shape, glm::vec3 objectScale, const Pose& objectPose,
    bool trigger, std::optional<BodyId> bodyId)
{
    // Only solid colliders without a body count against the limit; one on a body shares the body's
    // place.
    if (!bodyId && !trigger) dynamics_.requireRoom();
    ColliderRecord record;
    record.user = user;
    record.serial = nextColliderSerial_++;
    record.trigger = trigger;
    record.shape = shape;
    record.scale = objectScale;
    record.scaled = scaleShape(shape, objectScale);
    record.shapes = makeColliderShapes(record.scaled);

    const btTransform object = toBullet(objectPose);
    if (bodyId) {
        const Body& b = body(*bodyId);
        // With the body at (5, 0, 0) and the object at (5, 1, 0), both unturned, the collider sits
        // at (0, 1, 0) on the body. A stale body handle has thrown by now, before any record is
        // stored.
        const btTransform onBody = snappedToIdentity(b.objectTransform().inverse() * object);
        record.placement = onBody * shapeOffset(record.scaled);
        record.bodySlot = bodyId->slot;
    } else {
        // Without a body, placement is a world pose; with one, it is relative to the body's object
        // pose. Code that reads it has to know which.
        record.placement = object * shapeOffset(record.scaled);
        // Made for triggers as well, so that setTrigger can turn one solid later without building
        // anything; insertIntoWorlds adds it only while the collider is solid.
        record.fixedSolid = std::make_unique<btCollisionObject>();
        record.fixedSolid->setCollisionShape(record.shapes.solid.get());
        record.fixedSolid->setWorldTransform(record.placement);
        giveRoughSurface(*record.fixedSolid);
    }
    record.proxy = std::make_unique<btCollisionObject>();
    record.proxy->setCollisionShape(record.shapes.exact.get());
    // For a collider on a body this is only a first value, replaced by enterPlay with the true
    // world pose.
    record.proxy->setWorldTransform(record.placement);

    const std::uint32_t serial = record.serial;
    const std::uint32_t slot = colliders_.insert(serial, std::move(record));
    // A few touching pairs for every collider there is: room taken as the world fills.
    constexpr std::size_t kPairsPerCollider = 4;
    contacts_.makeRoom(kPairsPerCollider * colliders_.slots());
    overlaps_.makeRoom(kPairsPerCollider * colliders_.slots());
    ColliderRecord& c = colliders_.at(slot);
    // The slot is known only after the insert, and enterPlay relies on the tag, so tagging sits
    // between the two.
    tagProxy(*c.proxy, {slot, c.bodySlot.value_or(0), c.bodySlot.has_value(), c.trigger});
    if (c.bodySlot) {
        bodies_.at(*c.bodySlot).colliders.push_back(slot);
        if (c.solid()) rebuildBody(*c.bodySlot);
    }
    if (inPlay(c)) enterPlay(c);
    return {slot, serial};
}

void PhysicsWorld::removeCollider(ColliderId id)
{
    ColliderRecord& c = collider(id);
    if (inPlay(c)) leavePlay(c);
    if (c.bodySlot) {
        // Off the list before the refit, so the body is built without it. The record goes last,
        // when the body no longer uses its shape.
        std::erase(bodies_.at(*c.bodySlot).colliders, id.slot);
        if (c.enabled && c.solid()) rebuildBody(*c.bodySlot);
    }
    colliders_.erase(id.slot);
}

void PhysicsWorld::setColliderEnabled(ColliderId id, bool enabled)
{
    ColliderRecord& c = collider(id);
    if (c.enabled == enabled) return;
    // Asked before anything changes, so a full world leaves the collider off and otherwise
    // untouched.
    if (enabled && !c.bodySlot && c.solid()) dynamics_.requireRoom();
    // At most one of the two inPlay branches acts. With the body off neither does, and the new
    // flag waits for setBodyEnabled.
    if (inPlay(c)) leavePlay(c);
    c.enabled = enabled;
    if (inPlay(c)) enterPlay(c);
    if (c.bodySlot && c.solid()) rebuildBody(*c.bodySlot);
}

void PhysicsWorld::setTrigger(ColliderId id, bool trigger)
{
    ColliderRecord& c = collider(id);
    if (c.trigger == trigger) return;
    const bool playing = inPlay(c);
    if (playing && !c.bodySlot && !trigger) dynamics_.requireRoom();
    // Out of the worlds while it changes, but the contact tracker is not told: a pair already
    // met stays met while it touches (a pickup turning into a trigger as the dome takes it is
    // not a second meeting). A pair of solids that now has a trigger is a new meeting.
    if (playing) takeOutOfWorlds(c);
    c.trigger = trigger;
    tagProxy(*c.proxy, {id.slot, c.bodySlot.value_or(0), c.bodySlot.has_value(), c.trigger});
    // A trigger's stand-in in the dynamics was left where it turned one (setColliderPose).
    if (!c.bodySlot) c.fixedSolid->setWorldTransform(c.placement);
    if (playing) enterPlay(c);
    if (c.bodySlot && c.enabled) rebuildBody(*c.bodySlot);
}

void PhysicsWorld::setColliderPose(ColliderId id, const Pose& objectPose, glm::vec3 objectScale)
{
    ColliderRecord& c = collider(id);
    if (c.bodySlot) throw std::invalid_argument("physics: a collider on a body moves with the body");
    const bool playing = inPlay(c);
    // Where a solid one was, for the dynamics to wake what lay on it; a trigger's stand-in there
    // is in no world, and takes its place only when it turns solid (setTrigger).
    const bool solid = playing && c.solid();
    btVector3 oldMin;
    btVector3 oldMax;
    if (solid) c.fixedSolid->getCollisionShape()->getAabb(c.fixedSolid->getWorldTransform(), oldMin, oldMax);

    if (objectScale != c.scale) {
        // Out of the worlds while the shapes change, so no pair keeps a test built for the old
        // ones. The contact tracker is not told: a pair still touching is no new meeting.
        if (playing) takeOutOfWorlds(c);
        c.scale = objectScale;
        c.scaled = scaleShape(c.shape, objectScale);
        ColliderShapes fresh = makeColliderShapes(c.scaled);
        c.proxy->setCollisionShape(fresh.exact.get());
        c.fixedSolid->setCollisionShape(fresh.solid.get());
        c.shapes = std::move(fresh);
        if (playing) insertIntoWorlds(c);
    }

    // What code moves step after step (a bullet, a dome riding with its hero) is likely to go on
    // the same way: its leaf in the trigger world reaches a few such steps ahead, and is moved
    // in the tree the less often.
    constexpr btScalar kStepsAhead = 2.0f;
    const btTransform placed = toBullet(objectPose) * shapeOffset(c.scaled);
    const btVector3 ahead = (placed.getOrigin() - c.placement.getOrigin()) * kStepsAhead;
    c.placement = placed;
    c.proxy->setWorldTransform(placed);
    if (c.solid()) c.fixedSolid->setWorldTransform(placed);
    if (playing) overlaps_.moved(*c.proxy, ahead);
    if (solid) {
        dynamics_.placedFixed(*c.fixedSolid, oldMin, oldMax);
        debris_.moveFixed(id.slot, c.placement);
    }
}

void PhysicsWorld::setKinematic(BodyId id, bool kinematic)
{
    Body& b = body(id);
    if (b.kinematic == kinematic) return;
    b.kinematic = kinematic;
    // A full refit, because the change affects mass, flags and activation, and may move debris
    // between its own world and Bullet's.
    rebuildBody(id.slot);
    // Bullet reads a kinematic body's velocity off its motion since the previous step.
    if (kinematic) b.rigid->setInterpolationWorldTransform(b.rigid->getWorldTransform());
}

void PhysicsWorld::setGravity(BodyId id, bool gravity)
{
    Body& b = body(id);
    if (b.gravity == gravity) return;
    b.gravity = gravity;
    btRigidBody& rigid = *b.rigid;
    if (gravity) {
        rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(dynamics_.gravity());
    } else {
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(btVector3(0, 0, 0));
    }
    // A sleeping body would not notice the change and would hang where it is.
    rigid.activate(true);
    if (b.inPile) debris_.setGravity(id.slot, gravity);
}

void PhysicsWorld::setRotationLocked(BodyId id, bool locked)
{
    Body& b = body(id);
    if (b.rotationLocked == locked) return;
    b.rotationLocked = locked;
    b.rigid->setAngularFactor(locked ? 0.0f : 1.0f);
    if (locked) b.rigid->setAngularVelocity(btVector3(0, 0, 0));
    b.rigid->activate(true);
    // Debris locked upright is Bullet's to step, and again the debris world's once free.
    if (b.debris) rebuildBody(id.slot);
}

void PhysicsWorld::setGravity(glm::vec3 gravity)
{
    dynamics_.setGravity(toBullet(gravity));
    debris_.setWorldGravity(toBullet(gravity));
    // Bodies that are off are updated too, while those with their own gravity off keep zero.
    bodies_.forEach([&](Body& b) {
        if (!b.gravity) return;
        b.rigid->setGravity(dynamics_.gravity());
        b.rigid->activate(true);
    });
}

void PhysicsWorld::setVelocity(BodyId id, glm::vec3 velocity)
{
    Body& b = body(id);
    // A kinematic body's velocity is worked out from its motion in the step, which would overwrite
    // a value set here.
    if (b.kinematic) return;
    b.rigid->setLinearVelocity(toBullet(velocity));
    b.rigid->activate(true);
    // A piece is stepped outside Bullet, so the debris world has to be told as well.
    if (b.inPile) debris_.wake(id.slot);
}

glm::vec3 PhysicsWorld::velocity(BodyId id) const
{
    return toGlm(body(id).rigid->getLinearVelocity());
}

void PhysicsWorld::setAngularVelocity(BodyId id, glm::vec3 velocity)
{
    Body& b = body(id);
    if (b.kinematic || b.rotationLocked) return;
    b.rigid->setAngularVelocity(toBullet(velocity));
    b.rigid->activate(true);
    if (b.inPile) debris_.wake(id.slot);
}

glm::vec3 PhysicsWorld::angularVelocity(BodyId id) const
{
    return toGlm(body(id).rigid->getAngularVelocity());
}

void PhysicsWorld::teleport(BodyId id, const Pose& objectPose)
{
    Body& b = body(id);
    const btTransform placed = toBullet(objectPose) * b.centerOfMass;
    b.rigid->setWorldTransform(placed);
    unrest(id.slot);
    unsettle(id.slot);
    if (!b.kinematic) {
        b.rigid->setInterpolationWorldTransform(placed);
        b.rigid->activate(true);
        if (b.inPile) debris_.wake(id.slot);
    }
}

Pose PhysicsWorld::bodyPose(BodyId id) const
{
    return toPose(body(id).objectTransform());
}

// An enabled kinematic body counts as awake even when still, because its deactivation is disabled.
bool PhysicsWorld::isAwake(BodyId id) const
{
    const Body& b = body(id);
    return b.enabled && b.rigid->isActive();
}

// Proxies follow their bodies; those of a body asleep where it was last placed are left alone,
// and so are those of a kinematic body, which only a teleport moves.
void PhysicsWorld::placeBodyProxies(float dt)
{
    // Each once, in no particular order: a proxy's place does not depend on another's, and the
    // overlaps found do not depend on the order they are looked for in.
    ++steps_;
    stirred_.clear();
    const auto list = [this](std::uint32_t slot) {
        Body& b = bodies_.at(slot);
        if (b.stirredIn == steps_) return;
        b.stirredIn = steps_;
        stirred_.push_back(slot);
    };
    for (const std::uint32_t slot : restless_) list(slot);
    for (const std::uint32_t slot : inBullet_) list(slot);
    stirredPieces_.clear();
    debris_.collectStirred(stirredPieces_);
    for (const std::uint32_t slot : stirredPieces_) list(slot);
    for (const std::uint32_t slot : stirred_) {
        Body& b = bodies_.at(slot);
        if (!b.enabled) continue;
        const bool moving = !b.kinematic && b.rigid->isActive();
        if (!moving && b.proxiesAtRest) continue;
        const btTransform object = b.objectTransform();
        // Its leaf in the trigger world reaches two steps ahead of it.
        const btVector3 ahead = b.rigid->getLinearVelocity() * (2.0f * dt);
        for (const std::uint32_t c : b.colliders) {
            ColliderRecord& collider = colliders_.at(c);
            if (!collider.enabled) continue;
            collider.proxy->setWorldTransform(object * collider.placement);
            overlaps_.moved(*collider.proxy, ahead);
        }
        b.proxiesAtRest = !moving;
    }
    // Those at rest now, or switched off, wait for whatever stirs them (unrest()).
    std::erase_if(restless_, [this](std::uint32_t slot) {
        Body& b = bodies_.at(slot);
        b.listedRestless = !b.proxiesAtRest && b.enabled;
        return !b.listedRestless;
    });
    for (const std::uint32_t slot : stirred_) {
        Body& b = bodies_.at(slot);
        if (b.proxiesAtRest || !b.enabled || b.listedRestless) continue;
        b.listedRestless = true;
        restless_.push_back(slot);
    }
}

// What Bullet does for the kinematic bodies it steps, for those it does not: each on its own, in
// no particular order.
void PhysicsWorld::settleKinematicBodies(float dt)
{
    std::erase_if(unsettled_, [this, dt](std::uint32_t slot) {
        Body& b = bodies_.at(slot);
        if (b.enabled && b.kinematic && !b.inDynamics && b.unsettled > 0) {
            b.rigid->saveKinematicState(dt);
            --b.unsettled;
        }
        b.listedUnsettled = b.enabled && b.kinematic && !b.inDynamics && b.unsettled > 0;
        return !b.listedUnsettled;
    });
}

void PhysicsWorld::makeRoom()
{
    constexpr std::size_t kFew = 256;
    const std::size_t bodies = 2 * bodies_.slots() + kFew;
    const std::size_t colliders = 2 * colliders_.slots() + kFew;
    bodies_.reserve(bodies);
    colliders_.reserve(colliders);
    overlaps_.makeRoomFor(colliders);
    debris_.makeRoomForFixed(colliders);
    constexpr std::size_t kPairsPerCollider = 4;
    contacts_.makeRoom(kPairsPerCollider * colliders);
    overlaps_.makeRoom(kPairsPerCollider * colliders);
    for (auto* list : {&restless_, &unsettled_, &inBullet_}) list->reserve(2 * bodies);
    stirred_.reserve(6 * bodies);
    stirredPieces_.reserve(4 * bodies);
}

void PhysicsWorld::step(float dt)
{
    settleKinematicBodies(dt);
    dynamics_.step(dt);
    debris_.step(dt);
    placeBodyProxies(dt);
    for (const ProxyOverlap& overlap : overlaps_.findOverlaps()) {
        const ColliderRecord& first = colliders_.at(overlap.firstSlot);
        const ColliderRecord& second = colliders_.at(overlap.secondSlot);
        contacts_.add({first.serial, first.user}, {second.serial, second.user});
    }
    contacts_.finishStep();
}

}  // namespace escort::physics
