#pragma once
// The physics of a run: bodies that fall and collide, and trigger contacts between colliders.
// It speaks in poses, shapes, flags and the binding's user ids; scene objects are the binding's
// business.
//
// - A collider on a body moves with it; a body may carry several. A collider without a body stays
//   where setColliderPose last put it.
// - Kinematic bodies move only by teleport. Their velocity is what their last teleport implied
//   over the step, and setVelocity does not move them. Turned dynamic, they keep that velocity.
// - Velocities are those of a body's centre of mass.
// - A contact is reported when two colliders in play begin to touch and at least one is a
//   trigger, whatever moves them. Turning a collider off, removing it or its body, or turning
//   its body off forgets its pairs: those still touching report anew. Changing its trigger flag
//   does not: a pair already met stays met while it touches.
// - Removing a body removes its colliders.
// - Handles of removed things are refused with std::invalid_argument.
// - A debris body that is dynamic, free to turn and carries exactly one solid collider, a ball or
//   a capsule, is stepped by the debris world (DebrisWorld.h): it meets fixed colliders and other
//   debris only, and set down at rest it counts as asleep.
// - Bodies and solid colliders without a body count against WorldLimits::solidObjects; a call
//   that would go beyond throws std::length_error and changes nothing.

#include <optional>
#include <span>

#include "engine/physics/bullet/Body.h"
#include "engine/physics/bullet/ColliderRecord.h"
#include "engine/physics/bullet/ContactTracker.h"
#include "engine/physics/bullet/DynamicsWorld.h"
#include "engine/physics/bullet/OverlapWorld.h"
#include "engine/physics/bullet/PhysicsTypes.h"
#include "engine/physics/bullet/SlotTable.h"
#include "engine/physics/debris/DebrisWorld.h"

namespace escort::physics {

class PhysicsWorld {
public:
    explicit PhysicsWorld(glm::vec3 gravity = {0.0f, -9.81f, 0.0f}, const WorldLimits& limits = {});
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    BodyId addBody(const Pose& objectPose, const BodySettings& settings);
    void removeBody(BodyId body);
    void setBodyEnabled(BodyId body, bool enabled);  // off: out of the world with its colliders
    bool contains(BodyId body) const;

    // objectPose and objectScale are those of the object that owns the collider. On a body, the
    // collider keeps its place relative to where the body is now.
    ColliderId addCollider(UserId user, const Shape& shape, glm::vec3 objectScale, const Pose& objectPose, bool trigger,
        std::optional<BodyId> body);
    void removeCollider(ColliderId collider);
    void setColliderEnabled(ColliderId collider, bool enabled);
    void setTrigger(ColliderId collider, bool trigger);
    // Only for colliders without a body; a new scale rebuilds the shape.
    void setColliderPose(ColliderId collider, const Pose& objectPose, glm::vec3 objectScale);
    bool contains(ColliderId collider) const;

    void setKinematic(BodyId body, bool kinematic);
    void setGravity(BodyId body, bool gravity);
    void setRotationLocked(BodyId body, bool locked);
    // The whole world's gravity; bodies with gravity on take it at once.
    void setGravity(glm::vec3 gravity);
    void setVelocity(BodyId body, glm::vec3 velocity);
    glm::vec3 velocity(BodyId body) const;
    // Radians a second about each world axis; a body whose rotation is locked keeps none.
    void setAngularVelocity(BodyId body, glm::vec3 velocity);
    glm::vec3 angularVelocity(BodyId body) const;
    void teleport(BodyId body, const Pose& objectPose);  // the object was moved by code
    Pose bodyPose(BodyId body) const;
    bool isAwake(BodyId body) const;

    // Room for as many bodies and colliders again as there are, and a few, taken as a scene
    // loads: the frames of play that clone find their room there.
    void makeRoom();

    // Exactly one fixed step of dt seconds.
    void step(float dt);
    // The slots of the bodies the last step may have moved, woken or put to sleep, each once, in
    // no particular order: those Bullet steps, the debris awake in it or stirred up by it, and any whose
    // overlap proxies had to be placed anew. A body not among them lies asleep where it was, or
    // only moves by teleport.
    std::span<const std::uint32_t> stirred() const { return stirred_; }
    // Contacts that began in the last step, ordered by the creation of (earlier, later) collider.
    std::span<const ContactBegin> begunContacts() const { return contacts_.begun(); }

private:
    Body& body(BodyId id);
    const Body& body(BodyId id) const;
    ColliderRecord& collider(ColliderId id);

    bool inPlay(const ColliderRecord& collider) const;
    void insertIntoWorlds(ColliderRecord& collider);
    void takeOutOfWorlds(ColliderRecord& collider);
    void enterPlay(ColliderRecord& collider);
    void leavePlay(ColliderRecord& collider);
    // Refits a body to its colliders and motion type, keeping its object pose.
    void rebuildBody(std::uint32_t slot);
    // Into the debris world or Bullet's dynamics, unless it is kinematic with nothing solid.
    void enterDynamics(std::uint32_t slot);
    void leaveDynamics(std::uint32_t slot);
    std::optional<DebrisWorld::PieceShape> pieceShapeOf(const Body& body) const;
    void placeBodyProxies(float dt);
    void settleKinematicBodies(float dt);
    // A step looks only at the bodies listed: those whose proxies are not yet at rest where they
    // lie, the kinematic ones whose velocity still follows their last teleport, and the
    // dynamic ones Bullet steps.
    void unrest(std::uint32_t slot);
    void unsettle(std::uint32_t slot);
    void unlist(std::uint32_t slot);
    // The records outlive the worlds, whose teardown still reads them.
    SlotTable<Body> bodies_;
    SlotTable<ColliderRecord> colliders_;
    ContactTracker contacts_;
    DynamicsWorld dynamics_;
    DebrisWorld debris_;
    OverlapWorld overlaps_;
    std::uint32_t nextBodySerial_ = 1;
    std::uint32_t nextColliderSerial_ = 1;
    std::vector<SolidPart> parts_;  // scratch for rebuildBody
    std::vector<std::uint32_t> restless_;
    std::vector<std::uint32_t> unsettled_;
    std::vector<std::uint32_t> inBullet_;
    std::vector<std::uint32_t> stirred_;
    std::vector<std::uint32_t> stirredPieces_;  // scratch: the debris stirred
    std::uint64_t steps_ = 0;
    std::size_t debrisBodies_ = 0;  // bodies marked debris that joined: what the debris world makes room for
};

}  // namespace escort::physics
