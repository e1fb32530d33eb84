#include "engine/physics/bullet/Debris.h"

namespace escort::physics {
namespace {

// At rest: slower than this, in metres and radians a second.
constexpr btScalar kRestSpeed = 0.25f;
constexpr btScalar kRestSpin = 0.6f;
// How long a piece lies at rest before it is set down: long enough to have stopped rocking.
constexpr float kRestTime = 0.3f;
// How far it may creep meanwhile, in metres and radians: a piece only starting to tip over from
// where it stood still moves slowly, but it turns further than this.
constexpr btScalar kRestDrift = 0.01f;
constexpr btScalar kRestTurn = 0.015f;
// What stirs a piece set down: a blow, beyond holding up what lies on it, that would set the piece
// moving this fast.
constexpr btScalar kStirSpeed = 1.5f;
// A rough piece: it slides a short way on the road, not down the length of it.
constexpr btScalar kFriction = 1.0f;
// In metres of lever, as Bullet counts it: a capsule on its end tips over once it leans a few
// degrees, and one rolling on its side slows down.
constexpr btScalar kRollingFriction = 0.05f;
// The share of its spin a piece loses in a second, in the air or on the ground.
constexpr btScalar kSpinDamping = 0.3f;

constexpr int kBodyTag = 0x62;  // in the user index 2 of a body's Bullet object

// Moving faster than `speed`, or spinning as much faster than a piece at rest may.
bool moving(const btCollisionObject& object, btScalar speed)
{
    if (object.isStaticOrKinematicObject() || !object.isActive()) return false;
    const auto* rigid = btRigidBody::upcast(&object);
    if (rigid == nullptr) return false;
    const btScalar spin = kRestSpin * speed / kRestSpeed;
    return rigid->getLinearVelocity().length2() > speed * speed || rigid->getAngularVelocity().length2() > spin * spin;
}

}  // namespace

void giveDebrisSurface(btRigidBody& rigid)
{
    rigid.setFriction(kFriction);
    rigid.setRollingFriction(kRollingFriction);
    rigid.setSpinningFriction(kRollingFriction);
    rigid.setDamping(0.0f, kSpinDamping);
}

btScalar combinedRollingFriction(const btCollisionObject* first, const btCollisionObject* second)
{
    return btMin(btManifoldResult::calculateCombinedRollingFriction(first, second),
        btMin(first->getRollingFriction(), second->getRollingFriction()));
}

btScalar combinedSpinningFriction(const btCollisionObject* first, const btCollisionObject* second)
{
    return btMin(btManifoldResult::calculateCombinedSpinningFriction(first, second),
        btMin(first->getSpinningFriction(), second->getSpinningFriction()));
}

void tagBody(btRigidBody& rigid, std::uint32_t slot)
{
    rigid.setUserIndex(static_cast<int>(slot));
    rigid.setUserIndex2(kBodyTag);
}

Body* bodyOf(const btCollisionObject& object, SlotTable<Body>& bodies)
{
    if (object.getUserIndex2() != kBodyTag) return nullptr;
    return &bodies.at(static_cast<std::uint32_t>(object.getUserIndex()));
}

void noteStirring(
    btDispatcher& dispatcher, const btVector3& gravity, float dt, SlotTable<Body>& bodies, std::vector<Knock>& knocks)
{
    const int count = dispatcher.getNumManifolds();
    for (int m = 0; m < count; ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        if (manifold.getNumContacts() == 0) continue;
        const auto stir = [&](const btCollisionObject& piece, const btCollisionObject& other, bool pieceFirst) {
            Body* body = bodyOf(piece, bodies);
            if (body == nullptr || !body->debris) return;
            if (!body->setDown) {
                if (moving(other, kRestSpeed)) body->stirred = true;
                return;
            }
            Knock knock;
            btScalar strongest = 0.0f;
            for (int p = 0; p < manifold.getNumContacts(); ++p) {
                const btManifoldPoint& point = manifold.getContactPoint(p);
                if (point.getAppliedImpulse() <= strongest) continue;
                strongest = point.getAppliedImpulse();
                // The normal points from the second body to the first.
                knock.impulse = point.m_normalWorldOnB * (pieceFirst ? strongest : -strongest);
                knock.at = pieceFirst ? point.getPositionWorldOnA() : point.getPositionWorldOnB();
            }
            // A body lying on the piece presses on it every step with its weight: no blow.
            const auto* rigid = btRigidBody::upcast(&other);
            const btScalar otherMass =
                rigid != nullptr && rigid->getInvMass() > 0.0f ? 1.0f / rigid->getInvMass() : 0.0f;
            const btScalar holding = otherMass * gravity.length() * dt;
            if (strongest - holding <= kStirSpeed * body->mass) return;
            knock.slot = static_cast<std::uint32_t>(piece.getUserIndex());
            knocks.push_back(knock);
        };
        stir(*manifold.getBody0(), *manifold.getBody1(), true);
        stir(*manifold.getBody1(), *manifold.getBody0(), false);
    }
}

void listRestingOn(
    btDispatcher& dispatcher, const btCollisionObject& below, SlotTable<Body>& bodies, std::vector<std::uint32_t>& out)
{
    // Resting on: the contact's normal, which points from the second body to the first, leans
    // this far toward the vertical.
    constexpr btScalar kSupports = 0.3f;
    const int count = dispatcher.getNumManifolds();
    for (int m = 0; m < count; ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        if (manifold.getNumContacts() == 0) continue;
        const bool belowFirst = manifold.getBody0() == &below;
        if (!belowFirst && manifold.getBody1() != &below) continue;
        const btCollisionObject& other = belowFirst ? *manifold.getBody1() : *manifold.getBody0();
        Body* body = bodyOf(other, bodies);
        if (body == nullptr || !body->setDown) continue;
        // Upward from `below` to the other, as seen from the contact normal.
        const btScalar up = manifold.getContactPoint(0).m_normalWorldOnB.y() * (belowFirst ? -1.0f : 1.0f);
        if (up > kSupports) out.push_back(static_cast<std::uint32_t>(other.getUserIndex()));
    }
}

bool restedLongEnough(Body& body, float dt)
{
    const btRigidBody& rigid = *body.rigid;
    const bool still = rigid.getLinearVelocity().length2() < kRestSpeed * kRestSpeed &&
        rigid.getAngularVelocity().length2() < kRestSpin * kRestSpin && !body.stirred;
    body.stirred = false;
    if (!still) {
        body.restingFor = 0.0f;
        return false;
    }
    const btTransform& now = rigid.getWorldTransform();
    if (body.restingFor == 0.0f) body.restingFrom = now;
    body.restingFor += dt;
    if (body.restingFor < kRestTime) return false;
    const btTransform& from = body.restingFrom;
    const bool crept = (now.getOrigin() - from.getOrigin()).length2() > kRestDrift * kRestDrift ||
        now.getRotation().angleShortestPath(from.getRotation()) > kRestTurn;
    if (!crept) return true;
    // Still slow, but on its way somewhere: it has not come to rest yet.
    body.restingFrom = now;
    body.restingFor = dt;
    return false;
}

}  // namespace escort::physics
