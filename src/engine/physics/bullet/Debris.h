#pragma once
// Loose debris: the pieces of a fallen wall or tower, hundreds of them at once. Bullet keeps a
// whole pile awake while any piece of it still stirs, and a pile of pieces lying on each other
// jitters for seconds: every piece costs a full step all that time. A debris body that has lain
// still for a moment, with nothing moving against it, is set down instead: fixed in Bullet as the
// road is, asleep, costing nothing, and no longer tying the rest of the pile into one island. It
// is stirred up again by a hard knock from something moving, by a fixed collider moved from under
// it, and by anything the binding does to it (a velocity, a teleport, a flag or a collider); and
// what was set down on top of a piece stirred up is stirred up with it, or it would hang in the
// air.
//
// Debris is rough to slide on but rolls more easily than the rest of the world, whose rolling
// friction would hold a capsule standing on its end or leaning on its neighbour; its spin is
// damped a little, so that it tips over, rolls a short way and lies still.

#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet/Body.h"
#include "engine/physics/bullet/SlotTable.h"

namespace escort::physics {

// The surface and damping of a dynamic debris body.
void giveDebrisSurface(btRigidBody& rigid);

// Bullet's own mixing of two surfaces' rolling and spinning friction, but never more than the
// smoother of the two has: a pair rolls as easily as its smoother side lets it.
btScalar combinedRollingFriction(const btCollisionObject* first, const btCollisionObject* second);
btScalar combinedSpinningFriction(const btCollisionObject* first, const btCollisionObject* second);

// The body a Bullet object stands for, if it is one of the world's bodies.
Body* bodyOf(const btCollisionObject& object, SlotTable<Body>& bodies);
void tagBody(btRigidBody& rigid, std::uint32_t slot);

// A piece set down that something struck hard enough to stir it up, and the blow it took.
struct Knock {
    std::uint32_t slot = 0;
    btVector3 impulse{0, 0, 0};
    btVector3 at{0, 0, 0};  // in the world
};

// After a step: marks the debris bodies that something moving touches (`stirred`), and lists the
// knocks taken by those set down.
void noteStirring(
    btDispatcher& dispatcher, const btVector3& gravity, float dt, SlotTable<Body>& bodies, std::vector<Knock>& knocks);

// The slots of the debris bodies set down that rest on `below`: it holds them up.
void listRestingOn(
    btDispatcher& dispatcher, const btCollisionObject& below, SlotTable<Body>& bodies, std::vector<std::uint32_t>& out);

// After a step, for a dynamic debris body awake in the dynamics: whether it has now been at rest,
// unstirred and without creeping, long enough to be set down. Clears `stirred`.
bool restedLongEnough(Body& body, float dt);

}  // namespace escort::physics
