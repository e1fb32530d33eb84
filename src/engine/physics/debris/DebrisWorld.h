#pragma once
// Loose debris, simulated on its own: the capsule and ball pieces of a fallen tower, hundreds of
// them at once. Bullet steps each body through its whole machinery (a tree of bounds updated,
// islands joined, a solver that sets up three rows of rolling friction per contact and runs ten
// rounds over every contact of every awake island) and keeps a whole pile awake while any piece
// of it stirs: a yard of collapsing towers cost it several milliseconds a step. Here a piece is a
// segment grown by a radius, pieces are found near each other by one sweep along x, contacts are
// solved in a few rounds of impulses remembered from the last step, and a piece that has lain
// still a moment, with nothing moving against it, is set down: fixed where it lies, costing
// nothing, until it is stirred up again.
//
// What stirs a piece set down: a blow from something moving, a fixed collider moved where it lies,
// the piece under it stirring, and anything the binding does to it (wake()).
//
// Debris meets fixed colliders (boxes, balls and capsules without a body) and other debris; it
// passes through Bullet's bodies, and they through it.
//
// Each piece rides on a carrier, a Bullet rigid body outside Bullet's world that holds its pose,
// velocities and whether it is awake for everyone else: the world reads it when a piece is added
// or woken and writes it after every step.

#include <cstdint>
#include <span>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet/ColliderShape.h"

namespace escort::physics {

class DebrisWorld {
public:
    // A capsule along axis `axis` of the carrier's frame, its caps' centres `halfSpine` from the
    // frame's origin; a ball when halfSpine is 0.
    struct PieceShape {
        btScalar radius = 0.5f;
        btScalar halfSpine = 0.0f;
        int axis = 1;
    };

    explicit DebrisWorld(const btVector3& gravity);
    DebrisWorld(const DebrisWorld&) = delete;
    DebrisWorld& operator=(const DebrisWorld&) = delete;
    ~DebrisWorld();

    // `id` names the piece to the binding (its body slot). The piece starts awake, as its carrier
    // stands and moves.
    void addPiece(std::uint32_t id, btRigidBody& carrier, const PieceShape& shape, btScalar mass,
        const btVector3& inertia, bool gravity);
    void removePiece(std::uint32_t id);
    // Room for this many pieces, and ids below `ids`, taken now rather than as they come.
    void makeRoom(std::size_t pieces, std::size_t ids);
    // The carrier was changed by the binding: the piece takes its pose and velocities and is awake.
    void wake(std::uint32_t id);
    void setGravity(std::uint32_t id, bool gravity);
    void setWorldGravity(const btVector3& gravity);

    // Room for fixed colliders in slots below this.
    void makeRoomForFixed(std::size_t slots);
    // Fixed colliders, by the binding's collider slot: their shape and place in the world.
    void addFixed(std::uint32_t id, const ScaledShape& shape, const btTransform& place);
    void removeFixed(std::uint32_t id);
    // Wakes the pieces where it was and where it is now.
    void moveFixed(std::uint32_t id, const btTransform& place);

    void step(btScalar dt);
    // Appends the ids of the pieces awake in the last step and of those stirred up since, which
    // may not have moved but are no longer set down.
    void collectStirred(std::vector<std::uint32_t>& ids);

private:
    struct Piece;
    struct Fixed;
    struct Contact;
    struct Motion;
    struct Carried;
    // A piece filed under a column of the grid over the ground (findContacts).
    struct Filed {
        std::uint32_t column = 0;
        std::uint32_t index = 0;
        friend auto operator<=>(const Filed&, const Filed&) = default;
    };
    // Pieces filed by column in a table counted out afresh (findContacts).
    struct Table {
        std::vector<std::uint32_t> start;  // where each column's pieces start in `filed`
        std::vector<std::uint32_t> fill;
        std::vector<std::uint32_t> filed;
    };

    static constexpr std::uint32_t kNone = 0xffffffffu;

    Piece& pieceOf(std::uint32_t id);
    void bounds(Piece& piece, btScalar reach) const;
    std::uint32_t columnOf(int x, int z) const;
    void sizeGrid();
    void file(std::vector<Filed>& filed, std::uint32_t index) const;
    void fileDown(std::span<const std::uint32_t> indices);
    void refileDown();
    void indexDown();
    std::span<const std::uint32_t> setDownNear(const btVector3& low, const btVector3& high);
    void listAwake();
    void fileAwake();
    void findContacts(btScalar dt);
    void touchPieces(std::uint32_t first, std::uint32_t second);
    void touchFixed(std::uint32_t piece, std::uint32_t fixed);
    void addContact(std::uint32_t first, std::uint32_t second, std::uint64_t key, int feature, const btVector3& normal,
        const btVector3& point, btScalar depth);
    void stirKnocked();
    void carryImpulsesOver();
    void keepImpulses();
    void prepare(btScalar dt);
    void solve();
    void integrate(btScalar dt);
    static void rollSlower(Piece& piece, btScalar by);
    void settle();
    void stirUp(std::uint32_t index);
    void stirUpAround(const btVector3& low, const btVector3& high);
    void store(const Piece& piece) const;

    btVector3 gravity_;
    btScalar dt_ = 0.0f;  // of the step being taken
    std::vector<Piece> pieces_;
    std::vector<std::uint32_t> indexOf_;  // by id: the piece's index, or kNone
    std::vector<std::uint32_t> awake_;  // indices of the pieces not set down, this step
    std::vector<std::uint32_t> woken_;  // indices of pieces set down woken since (listAwake)
    bool awakeListed_ = true;  // awake_ and woken_ still name the right pieces
    std::vector<std::uint32_t> scratch_;
    std::vector<std::uint32_t> settled_;  // set down in this step
    std::uint32_t columns_ = 1024;  // of the grid: a power of two
    Table awakeTable_;
    std::vector<Filed> downFiled_;  // sorted
    std::vector<std::uint32_t> downStart_;  // where each column's pieces start in downFiled_
    bool downIndexed_ = false;  // downStart_ and downFiled_ name every piece set down where it lies
    std::vector<Filed> merging_;  // room for filing more under downFiled_
    std::size_t downStale_ = 0;  // pieces filed as set down since stirred up
    std::vector<std::uint32_t> seenBy_;  // by piece: the last look that met it
    std::uint32_t looking_ = 0;
    std::vector<Fixed> fixed_;
    std::vector<std::uint32_t> fixedIndexOf_;  // by collider slot
    btDbvt fixedTree_;
    btAlignedObjectArray<const btDbvtNode*> searchStack_;
    std::vector<Contact> contacts_;
    std::vector<Motion> motions_;  // the pieces', then that of what never moves
    std::vector<Carried> carried_;  // the last step's, in a table by pair and feature
    std::vector<std::uint32_t> stirring_;  // scratch for stirUp
    std::vector<std::uint32_t> candidates_;  // scratch for setDownNear
    std::vector<std::uint32_t> nearby_;  // scratch for stirUpAround
    std::vector<std::uint32_t> found_;  // scratch for findContacts
    std::vector<std::uint32_t> stirredUp_;  // ids of pieces set down that were stirred up since collected
};

}  // namespace escort::physics
