#include "engine/physics/bullet/DynamicsWorld.h"

#include <stdexcept>

#include "engine/physics/bullet/BulletMath.h"

namespace escort::physics {
namespace {

constexpr btScalar kFriction = 0.5f;
// In metres of lever, as Bullet counts rolling resistance: a log of 0.1 m radius barely rolls.
constexpr btScalar kRollingFriction = 0.2f;
constexpr btScalar kSpinningFriction = 0.2f;

struct WakeBodies final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override
    {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // activate(true) would wake even a static object, so this test is what leaves fixed
        // colliders asleep.
        if (!object->isStaticOrKinematicObject()) object->activate(true);
        return true;
    }
};

// Bullet keeps room for this many contacts at once (and for as many pair algorithms), taken and
// cleared whole when a world is made. Its own default, 4,096 of each, is several megabytes
// cleared at every start of every run; the busiest roads meet a few dozen at once. Past the
// room, Bullet takes more from the heap as it goes.
btDefaultCollisionConstructionInfo contactRoom()
{
    btDefaultCollisionConstructionInfo room;
    room.m_defaultMaxPersistentManifoldPoolSize = 512;
    room.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return room;
}

}  // namespace

void giveRoughSurface(btCollisionObject& object)
{
    object.setFriction(kFriction);
    object.setRollingFriction(kRollingFriction);
    object.setSpinningFriction(kSpinningFriction);
}

DynamicsWorld::DynamicsWorld(glm::vec3 gravity, const WorldLimits& limits)
    : configuration_(contactRoom()),
      dispatcher_(&configuration_),
      broadphase_(),
      world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
      capacity_(limits.solidObjects)
{
    capsuleBox_.registerWith(dispatcher_);
    world_.setGravity(toBullet(gravity));
    // Resting bodies and fixed colliders keep their bounds; whatever moves them refreshes them.
    world_.setForceUpdateAllAabbs(false);
}

DynamicsWorld::~DynamicsWorld()
{
    // The objects belong to others and are only taken out, not deleted. The size is read anew each
    // time because every removal shrinks the array.
    btCollisionObjectArray& objects = world_.getCollisionObjectArray();
    while (objects.size() > 0) world_.removeCollisionObject(objects[objects.size() - 1]);
}

void DynamicsWorld::requireRoom() const
{
    if (objects_ >= capacity_) throw std::length_error("physics: the world is full of solid objects");
}

void DynamicsWorld::takeRoom()
{
    // Checked before counting, so a throw leaves the count as it was. With a capacity of 3, the
    // third object fits and the fourth throws.
    requireRoom();
    ++objects_;
}

void DynamicsWorld::giveBackRoom()
{
    // Must answer an earlier takeRoom(): the count is unsigned and would wrap round below zero.
    --objects_;
}

void DynamicsWorld::enterBody(btRigidBody& body, bool solid)
{
    if (solid) {
        world_.addRigidBody(&body);
    } else {
        // Group 0 and mask 0 match no other object's filter, so Bullet forms no pairs for this
        // body, yet still integrates it.
        world_.addRigidBody(&body, 0, 0);
    }
}

void DynamicsWorld::leaveBody(btRigidBody& body)
{
    world_.removeRigidBody(&body);
}

void DynamicsWorld::addFixed(btCollisionObject& fixed)
{
    requireRoom();
    // Asleep, as Bullet keeps its own static bodies: a pile resting on it is left in peace.
    fixed.forceActivationState(ISLAND_SLEEPING);
    // The xor clears just the static bit from the mask, so fixed colliders form no pairs with each
    // other.
    world_.addCollisionObject(
        &fixed, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    ++objects_;
}

void DynamicsWorld::removeFixed(btCollisionObject& fixed)
{
    world_.removeCollisionObject(&fixed);
    --objects_;
}

void DynamicsWorld::placedFixed(btCollisionObject& fixed, const btVector3& oldMin, const btVector3& oldMax)
{
    // The new transform must already be set, and the old bounds taken before that. The old box
    // finds what rested on the collider, the new one what it now reaches.
    world_.updateSingleAabb(&fixed);
    btVector3 newMin;
    btVector3 newMax;
    fixed.getCollisionShape()->getAabb(fixed.getWorldTransform(), newMin, newMax);
    WakeBodies wake;
    broadphase_.aabbTest(oldMin, oldMax, wake);
    broadphase_.aabbTest(newMin, newMax, wake);
}

void DynamicsWorld::SteppedWorld::predictUnconstraintMotion(btScalar timeStep)
{
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (body.isStaticOrKinematicObject()) continue;
        if (!body.isActive()) {
            // Where an asleep body is predicted to be with no velocity: where it is.
            body.setInterpolationWorldTransform(body.getWorldTransform());
            continue;
        }
        // Damping comes first, so that the predicted place follows from the damped velocity.
        body.applyDamping(timeStep);
        body.predictIntegratedTransform(timeStep, body.getInterpolationWorldTransform());
    }
}

void DynamicsWorld::step(float dt)
{
    // With 0 substeps Bullet takes dt itself as the step. Its default of 1 would simulate 1/60 s
    // for a dt of 0.02 and carry over the rest.
    world_.stepSimulation(dt, 0);
}

}  // namespace escort::physics
