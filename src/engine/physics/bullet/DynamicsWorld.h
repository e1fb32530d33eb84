#pragma once
// Bullet's rigid-body simulation: bodies and the solid colliders without a body. Triggers are
// never in here, so they cannot push anything.

#include <cstdint>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet/CapsuleBoxContact.h"
#include "engine/physics/bullet/PhysicsTypes.h"

namespace escort::physics {

class DynamicsWorld {
public:
    DynamicsWorld(glm::vec3 gravity, const WorldLimits& limits);
    ~DynamicsWorld();
    DynamicsWorld(const DynamicsWorld&) = delete;
    DynamicsWorld& operator=(const DynamicsWorld&) = delete;

    btVector3 gravity() const { return world_.getGravity(); }
    void setGravity(const btVector3& gravity) { world_.setGravity(gravity); }

    // Throws std::length_error when one more body or fixed collider would not fit.
    void requireRoom() const;

    // Room for bodies is taken and given back apart from their place in the simulation: a body
    // counts against the limits while it is switched on, whether Bullet steps it or not.
    void takeRoom();
    void giveBackRoom();
    // A body without solid shapes still moves but meets nothing.
    void enterBody(btRigidBody& body, bool solid);
    void leaveBody(btRigidBody& body);

    void addFixed(btCollisionObject& fixed);
    void removeFixed(btCollisionObject& fixed);

    // A fixed collider was put somewhere else. Bodies asleep on it, or where it now is, wake up:
    // Bullet would leave them floating or buried.
    void placedFixed(btCollisionObject& fixed, const btVector3& oldMin, const btVector3& oldMax);

    // Exactly one step of dt seconds.
    void step(float dt);

private:
    // Bullet's world, except that bodies asleep are not predicted: Bullet damps and integrates
    // every body's velocity each step, asleep or not, and a settled pile's are all zero.
    class SteppedWorld final : public btDiscreteDynamicsWorld {
    public:
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    protected:
        void predictUnconstraintMotion(btScalar timeStep) override;
    };

    btDefaultCollisionConfiguration configuration_;
    CapsuleBoxRegistration capsuleBox_;
    btCollisionDispatcher dispatcher_;
    // A bounding-volume tree. Sweep and prune follows a crashing pile a little more cheaply,
    // but every body it takes in, lets go of or moves far walks the sorted bounds of all the
    // others: the frame a row of towers collapses, or a freshly generated level first moves its
    // clones into place, cost it several milliseconds where the tree takes a fraction of one.
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    SteppedWorld world_;
    std::uint32_t capacity_ = 0;
    std::uint32_t objects_ = 0;
};

// Every solid thing in a run has the same rough surface, as debris and floors should: it grips,
// and round pieces stop rolling and spinning instead of wandering off and keeping the whole
// pile awake.
void giveRoughSurface(btCollisionObject& object);

}  // namespace escort::physics
