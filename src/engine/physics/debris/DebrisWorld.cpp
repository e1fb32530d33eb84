#include "engine/physics/debris/DebrisWorld.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include "engine/physics/bullet/CapsuleBoxContact.h"
#include "engine/physics/bullet/ShapeTouch.h"

namespace escort::physics {
namespace {

// Rounds of impulses over all contacts per step. Piles of pieces need a few for their weight to
// reach the ground; the impulses carried over from the last step do the rest.
constexpr int kRounds = 3;
// Contacts are made this far before the shapes meet, so that a piece moving toward another stops
// at its surface in the step it gets there instead of sinking in first.
constexpr btScalar kReach = 0.01f;
// Sinking in deeper than this is pushed back out, by this share a step, never faster than this.
constexpr btScalar kSlop = 0.005f;
constexpr btScalar kPushShare = 0.2f;
constexpr btScalar kLongestPush = 2.0f;
// Friction, piece on piece and piece on a fixed collider: rough, as rubble is.
constexpr btScalar kFrictionOnDebris = 0.7f;
constexpr btScalar kFrictionOnFixed = 0.5f;
// The share of its spin a piece keeps after a second.
constexpr btScalar kSpinKept = 0.7f;
// Rolling on something, a piece slows down by this much a second, in metres a second, its
// roll with it: a capsule rolling on its side stops within a second or so.
constexpr btScalar kRollingSlowdown = 2.0f;
// Spines closer to parallel than this lie side by side, on two contacts.
constexpr btScalar kParallel = 0.98f;
// What counts as lying on something: the contact's normal this close to straight up.
constexpr btScalar kLyingOn = 0.5f;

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

constexpr std::uint64_t kFixedKey = 1ull << 63;

// The grid that finds pieces near each other: columns this wide, in a table of at least this many,
// and of one for every piece in larger piles, so that a column holds a few pieces however great
// the pile.
constexpr btScalar kCell = 1.25f;
constexpr std::uint32_t kLeastColumns = 1024;

btVector3 axisOf(const btMatrix3x3& basis, int axis)
{
    return basis.getColumn(axis);
}

bool overlaps(const btVector3& lowA, const btVector3& highA, const btVector3& lowB, const btVector3& highB)
{
    return lowA.x() <= highB.x() && lowB.x() <= highA.x() && lowA.y() <= highB.y() && lowB.y() <= highA.y() &&
        lowA.z() <= highB.z() && lowB.z() <= highA.z();
}

bool restedLongEnough(btScalar dt, const btVector3& velocity, const btVector3& spin, const btTransform& now,
    bool stirred, float& restingFor, btTransform& restingFrom)
{
    const bool still =
        velocity.length2() < kRestSpeed * kRestSpeed && spin.length2() < kRestSpin * kRestSpin && !stirred;
    if (!still) {
        restingFor = 0.0f;
        return false;
    }
    if (restingFor == 0.0f) restingFrom = now;
    restingFor += dt;
    if (restingFor < kRestTime) return false;
    const bool crept = (now.getOrigin() - restingFrom.getOrigin()).length2() > kRestDrift * kRestDrift ||
        now.getRotation().angleShortestPath(restingFrom.getRotation()) > kRestTurn;
    if (!crept) return true;
    // Still slow, but on its way somewhere: it has not come to rest yet.
    restingFrom = now;
    restingFor = dt;
    return false;
}

}  // namespace

struct DebrisWorld::Piece {
    // What finding contacts reads of every piece near another, first: one line of the cache.
    btVector3 low{0, 0, 0};
    btVector3 high{0, 0, 0};
    int cells[4] = {0, 0, 0, 0};  // the grid's columns its bounds cover: x from, to, z from, to
    bool setDown = false;
    PieceShape shape;

    // Then what touching another reads.
    btVector3 position{0, 0, 0};
    btVector3 velocity{0, 0, 0};
    btVector3 ends[2] = {{0, 0, 0}, {0, 0, 0}};  // of its spine, in the world
    btMatrix3x3 basis = btMatrix3x3::getIdentity();
    btQuaternion rotation = btQuaternion::getIdentity();
    btVector3 spin{0, 0, 0};
    btMatrix3x3 worldInverseInertia = btMatrix3x3::getIdentity();

    std::uint32_t id = 0;
    btRigidBody* carrier = nullptr;
    btScalar mass = 1.0f;
    btScalar inverseMass = 1.0f;
    btVector3 inverseInertia{1, 1, 1};  // about the frame's axes
    bool gravity = true;
    bool stirred = false;  // this step, touched by something moving
    bool lying = false;  // this step, lying on something
    float restingFor = 0.0f;
    btTransform restingFrom = btTransform::getIdentity();

    // After its position or rotation changed.
    void placed()
    {
        basis.setRotation(rotation);
        worldInverseInertia = basis.scaled(inverseInertia) * basis.transpose();
        const btVector3 halfSpine = axisOf(basis, shape.axis) * shape.halfSpine;
        ends[0] = position + halfSpine;
        ends[1] = position - halfSpine;
    }
};

struct DebrisWorld::Fixed {
    std::uint32_t id = 0;
    ScaledShape shape;
    btTransform place = btTransform::getIdentity();
    btTransform inverse = btTransform::getIdentity();
    btDbvtNode* leaf = nullptr;
};

// One row of a contact: a direction along which the two may not approach (the normal) or slide
// (the two tangents), what an impulse along it does to each side's spin, and what it has added up to.
struct Row {
    btVector3 direction{0, 0, 0};
    btVector3 leverFirst{0, 0, 0};  // r x direction
    btVector3 leverSecond{0, 0, 0};
    btVector3 turnFirst{0, 0, 0};  // the inverse inertia times the lever
    btVector3 turnSecond{0, 0, 0};
    btScalar mass = 0.0f;
    btScalar impulse = 0.0f;
};

// What the solver changes of a piece, kept together; the last one, of what never moves, stays
// zero whatever is pushed on it: its mass and inertia are infinite.
struct DebrisWorld::Motion {
    btVector3 velocity{0, 0, 0};
    btVector3 spin{0, 0, 0};
    btScalar inverseMass = 0.0f;
};

// A contact's impulses, kept for the next step.
struct DebrisWorld::Carried {
    std::uint64_t key = 0;
    int feature = 0;
    btVector3 normal{0, 0, 0};
    btScalar impulses[3] = {0, 0, 0};
};

// `first` is always awake; `second` is another awake piece, a piece set down, or a fixed collider
// (`fixed`), and the normal points from it to the first.
struct DebrisWorld::Contact {
    std::uint64_t key = 0;
    int feature = 0;
    std::uint32_t first = 0;
    std::uint32_t second = kNone;  // a piece's index, kNone for a fixed collider
    bool secondMoves = false;
    std::uint32_t secondMotion = 0;  // the second's motion, or the one that never moves
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};
    btScalar depth = 0.0f;
    btScalar friction = 0.0f;
    btScalar target = 0.0f;  // the normal speed apart it must reach at least
    Row rows[3];
};

DebrisWorld::DebrisWorld(const btVector3& gravity) : gravity_(gravity)
{
    indexDown();
}

DebrisWorld::~DebrisWorld()
{
    fixedTree_.clear();
}

DebrisWorld::Piece& DebrisWorld::pieceOf(std::uint32_t id)
{
    if (id >= indexOf_.size() || indexOf_[id] == kNone) throw std::invalid_argument("debris: no such piece");
    return pieces_[indexOf_[id]];
}

void DebrisWorld::addPiece(std::uint32_t id, btRigidBody& carrier, const PieceShape& shape, btScalar mass,
    const btVector3& inertia, bool gravity)
{
    if (indexOf_.size() <= id) indexOf_.resize(id + 1, kNone);
    if (indexOf_[id] != kNone) throw std::invalid_argument("debris: the piece is there already");
    Piece piece;
    piece.id = id;
    piece.carrier = &carrier;
    piece.shape = shape;
    piece.mass = mass;
    piece.inverseMass = 1.0f / mass;
    piece.inverseInertia = btVector3(inertia.x() > 0.0f ? 1.0f / inertia.x() : 0.0f,
        inertia.y() > 0.0f ? 1.0f / inertia.y() : 0.0f, inertia.z() > 0.0f ? 1.0f / inertia.z() : 0.0f);
    piece.gravity = gravity;
    indexOf_[id] = static_cast<std::uint32_t>(pieces_.size());
    pieces_.push_back(piece);
    makeRoom(pieces_.size(), indexOf_.size());
    sizeGrid();
    woken_.push_back(indexOf_[id]);
    wake(id);
}

// Room to spare for every piece there may be, taken as the scene loads (PhysicsWorld::addBody
// counts the bodies that may come loose) or, failing that, as pieces come: the frames after a
// tower falls, when its pieces land and touch, are steady frames of play.
void DebrisWorld::makeRoom(std::size_t pieces, std::size_t ids)
{
    if (indexOf_.capacity() < ids) indexOf_.reserve(2 * ids);
    if (pieces_.capacity() >= pieces && awake_.capacity() >= pieces) return;
    const std::size_t room = 2 * pieces;
    pieces_.reserve(room);
    constexpr std::size_t kContactsPerPiece = 8;
    contacts_.reserve(kContactsPerPiece * room);
    carried_.reserve(kContactsPerPiece * room);
    motions_.reserve(room + 1);
    seenBy_.reserve(room);
    for (auto* list : {&awake_, &woken_, &scratch_, &settled_, &stirredUp_}) list->reserve(room);
    // A piece's bounds cover a few columns of the grid: room for all of them, awake or set down,
    // and for those a look near a piece gathers.
    constexpr std::size_t kColumnsPerPiece = 6;
    for (auto* list : {&candidates_, &nearby_}) list->reserve(kColumnsPerPiece * room);
    awakeTable_.filed.reserve(kColumnsPerPiece * room);
    downFiled_.reserve(2 * kColumnsPerPiece * room);
    merging_.reserve(downFiled_.capacity());
    std::uint32_t columns = kLeastColumns;
    while (columns < room) columns *= 2;
    awakeTable_.start.reserve(columns + 1);
    awakeTable_.fill.reserve(columns + 1);
    downStart_.reserve(columns + 1);
}

void DebrisWorld::removePiece(std::uint32_t id)
{
    const std::uint32_t index = indexOf_.at(id);
    if (index == kNone) throw std::invalid_argument("debris: no such piece");
    const std::uint32_t last = static_cast<std::uint32_t>(pieces_.size() - 1);
    if (index != last) {
        pieces_[index] = pieces_[last];
        indexOf_[pieces_[index].id] = index;
    }
    pieces_.pop_back();
    indexOf_[id] = kNone;
    std::erase(stirredUp_, id);
    // Pieces are filed and listed by index, and one has just taken another's: file them all
    // afresh, and list those awake again.
    downStale_ = downFiled_.size() + 1;
    downIndexed_ = false;
    awakeListed_ = false;
    sizeGrid();
    // Its id may name another piece soon: nothing of its contacts may be carried over to that one.
    carried_.clear();
}

void DebrisWorld::wake(std::uint32_t id)
{
    Piece& piece = pieceOf(id);
    // What was set down on it is stirred up from where the piece lay, before it goes anywhere.
    if (piece.setDown) stirUp(indexOf_[id]);
    const btTransform& place = piece.carrier->getWorldTransform();
    piece.position = place.getOrigin();
    piece.rotation = place.getRotation();
    piece.velocity = piece.carrier->getLinearVelocity();
    piece.spin = piece.carrier->getAngularVelocity();
    piece.placed();
    if (piece.setDown) {
        ++downStale_;
        stirredUp_.push_back(id);
        woken_.push_back(indexOf_[id]);
    }
    piece.setDown = false;
    piece.restingFor = 0.0f;
    piece.carrier->forceActivationState(ACTIVE_TAG);
    bounds(piece, kReach);
}

void DebrisWorld::setGravity(std::uint32_t id, bool gravity)
{
    pieceOf(id).gravity = gravity;
    wake(id);
}

void DebrisWorld::setWorldGravity(const btVector3& gravity)
{
    gravity_ = gravity;
    for (const Piece& piece : pieces_)
        if (piece.gravity) wake(piece.id);
}

void DebrisWorld::makeRoomForFixed(std::size_t slots)
{
    fixed_.reserve(slots);
    fixedIndexOf_.reserve(slots);
}

void DebrisWorld::addFixed(std::uint32_t id, const ScaledShape& shape, const btTransform& place)
{
    if (fixedIndexOf_.size() <= id) fixedIndexOf_.resize(id + 1, kNone);
    Fixed fixed;
    fixed.id = id;
    fixed.shape = shape;
    fixedIndexOf_[id] = static_cast<std::uint32_t>(fixed_.size());
    fixed_.push_back(fixed);
    moveFixed(id, place);
}

void DebrisWorld::removeFixed(std::uint32_t id)
{
    const std::uint32_t index = fixedIndexOf_.at(id);
    Fixed& fixed = fixed_[index];
    const btVector3 low = fixed.leaf->volume.Mins();
    const btVector3 high = fixed.leaf->volume.Maxs();
    fixedTree_.remove(fixed.leaf);
    const std::uint32_t last = static_cast<std::uint32_t>(fixed_.size() - 1);
    if (index != last) {
        fixed_[index] = fixed_[last];
        fixedIndexOf_[fixed_[index].id] = index;
        fixed_[index].leaf->dataAsInt = static_cast<int>(index);
    }
    fixed_.pop_back();
    fixedIndexOf_[id] = kNone;
    carried_.clear();
    stirUpAround(low, high);
}

void DebrisWorld::moveFixed(std::uint32_t id, const btTransform& place)
{
    const std::uint32_t index = fixedIndexOf_.at(id);
    Fixed& fixed = fixed_[index];
    fixed.place = place;
    fixed.inverse = place.inverse();
    btVector3 low;
    btVector3 high;
    const ScaledShape& s = fixed.shape;
    switch (s.kind) {
    case ShapeKind::Box: {
        const btMatrix3x3 reach = place.getBasis().absolute();
        const btVector3 extent = reach * btVector3(s.halfExtents.x, s.halfExtents.y, s.halfExtents.z);
        low = place.getOrigin() - extent;
        high = place.getOrigin() + extent;
        break;
    }
    case ShapeKind::Sphere:
    case ShapeKind::Capsule: {
        const btVector3 halfSpine =
            axisOf(place.getBasis(), s.axis) * (s.kind == ShapeKind::Capsule ? 0.5f * s.spine : 0.0f);
        const btVector3 radius(s.radius, s.radius, s.radius);
        const btVector3 a = place.getOrigin() + halfSpine;
        const btVector3 b = place.getOrigin() - halfSpine;
        low = btVector3(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::min(a.z(), b.z())) - radius;
        high = btVector3(std::max(a.x(), b.x()), std::max(a.y(), b.y()), std::max(a.z(), b.z())) + radius;
        break;
    }
    }
    btDbvtVolume volume = btDbvtVolume::FromMM(low, high);
    if (fixed.leaf == nullptr) {
        fixed.leaf = fixedTree_.insert(volume, nullptr);
    } else {
        stirUpAround(fixed.leaf->volume.Mins(), fixed.leaf->volume.Maxs());
        fixedTree_.update(fixed.leaf, volume);
    }
    fixed.leaf->dataAsInt = static_cast<int>(index);
    stirUpAround(low, high);
}

// ---- a step ----------------------------------------------------------------------------------

namespace {

int cellOf(btScalar at)
{
    return static_cast<int>(std::floor(at / kCell));
}

}  // namespace

std::uint32_t DebrisWorld::columnOf(int x, int z) const
{
    return (static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u) & (columns_ - 1);
}

void DebrisWorld::sizeGrid()
{
    std::uint32_t columns = kLeastColumns;
    while (columns < pieces_.size()) columns *= 2;
    if (columns == columns_) return;
    // Every column a piece is filed under is another now.
    columns_ = columns;
    downStale_ = downFiled_.size() + 1;
    downIndexed_ = false;
}

void DebrisWorld::bounds(Piece& piece, btScalar reach) const
{
    const btVector3& a = piece.ends[0];
    const btVector3& b = piece.ends[1];
    const btScalar grow = piece.shape.radius + reach;
    const btVector3 around(grow, grow, grow);
    piece.low = btVector3(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::min(a.z(), b.z())) - around;
    piece.high = btVector3(std::max(a.x(), b.x()), std::max(a.y(), b.y()), std::max(a.z(), b.z())) + around;
    piece.cells[0] = cellOf(piece.low.x());
    piece.cells[1] = cellOf(piece.high.x());
    piece.cells[2] = cellOf(piece.low.z());
    piece.cells[3] = cellOf(piece.high.z());
}

void DebrisWorld::file(std::vector<Filed>& filed, std::uint32_t index) const
{
    const Piece& piece = pieces_[index];
    for (int x = piece.cells[0]; x <= piece.cells[1]; ++x)
        for (int z = piece.cells[2]; z <= piece.cells[3]; ++z) filed.push_back({columnOf(x, z), index});
}

void DebrisWorld::fileAwake()
{
    Table& table = awakeTable_;
    table.start.assign(columns_ + 1, 0);
    for (const std::uint32_t index : awake_) {
        const Piece& piece = pieces_[index];
        for (int x = piece.cells[0]; x <= piece.cells[1]; ++x)
            for (int z = piece.cells[2]; z <= piece.cells[3]; ++z) ++table.start[columnOf(x, z) + 1];
    }
    for (std::uint32_t c = 0; c < columns_; ++c) table.start[c + 1] += table.start[c];
    table.filed.resize(table.start[columns_]);
    table.fill.assign(table.start.begin(), table.start.end() - 1);
    for (const std::uint32_t index : awake_) {
        const Piece& piece = pieces_[index];
        for (int x = piece.cells[0]; x <= piece.cells[1]; ++x)
            for (int z = piece.cells[2]; z <= piece.cells[3]; ++z) table.filed[table.fill[columnOf(x, z)]++] = index;
    }
}

// Those set down in one step are filed together, by one merge.
void DebrisWorld::fileDown(std::span<const std::uint32_t> indices)
{
    if (indices.empty()) return;
    const std::size_t from = downFiled_.size();
    for (const std::uint32_t index : indices) file(downFiled_, index);
    const auto middle = downFiled_.begin() + static_cast<std::ptrdiff_t>(from);
    std::sort(middle, downFiled_.end());
    // Merged through room of our own: std::inplace_merge takes a buffer from the heap each time.
    merging_.clear();
    std::merge(downFiled_.begin(), middle, middle, downFiled_.end(), std::back_inserter(merging_));
    downFiled_.swap(merging_);
    indexDown();
}

void DebrisWorld::refileDown()
{
    downFiled_.clear();
    for (std::uint32_t index = 0; index < pieces_.size(); ++index)
        if (pieces_[index].setDown) file(downFiled_, index);
    std::sort(downFiled_.begin(), downFiled_.end());
    downStale_ = 0;
    indexDown();
}

// Where each column's pieces start in downFiled_, which is sorted by column.
void DebrisWorld::indexDown()
{
    downStart_.assign(columns_ + 1, 0);
    for (const Filed& f : downFiled_) ++downStart_[f.column + 1];
    for (std::uint32_t c = 0; c < columns_; ++c) downStart_[c + 1] += downStart_[c];
    downIndexed_ = true;
}

void DebrisWorld::addContact(std::uint32_t first, std::uint32_t second, std::uint64_t key, int feature,
    const btVector3& normal, const btVector3& point, btScalar depth)
{
    // Made before they meet: as far apart as the two close in a step, and a little more. Pieces
    // falling side by side close on nothing.
    btVector3 relative = pieces_[first].velocity;
    if (second != kNone) relative -= pieces_[second].velocity;
    const btScalar closing = std::max(-relative.dot(normal), btScalar(0));
    if (depth < -(kReach + closing * dt_)) return;
    Contact contact;
    contact.key = key;
    contact.feature = feature;
    contact.first = first;
    contact.second = second;
    contact.secondMoves = second != kNone && !pieces_[second].setDown;
    contact.normal = normal;
    contact.point = point;
    contact.depth = depth;
    contact.friction = second == kNone ? kFrictionOnFixed : kFrictionOnDebris;
    contacts_.push_back(contact);
}

// Two pieces: the closest points of their spines, or, for spines lying side by side, the two
// ends of the stretch they share.
void DebrisWorld::touchPieces(std::uint32_t firstIndex, std::uint32_t secondIndex)
{
    // The first of a contact is awake.
    if (pieces_[firstIndex].setDown) std::swap(firstIndex, secondIndex);
    const Piece& a = pieces_[firstIndex];
    const Piece& b = pieces_[secondIndex];
    const std::uint64_t key = std::uint64_t(std::min(a.id, b.id)) << 32 | std::max(a.id, b.id);
    // Too far apart for their spines to come within reach: nothing to work out.
    const btScalar reach = a.shape.halfSpine + b.shape.halfSpine + a.shape.radius + b.shape.radius + kReach +
        (a.velocity.length() + b.velocity.length()) * dt_;
    if ((a.position - b.position).length2() > reach * reach) return;
    const btVector3& a0 = a.ends[0];
    const btVector3& a1 = a.ends[1];
    const btVector3& b0 = b.ends[0];
    const btVector3& b1 = b.ends[1];
    const auto touchAt = [&](const btVector3& onA, const btVector3& onB, int feature) {
        const btVector3 between = onA - onB;
        const btScalar centres = between.length();
        const btVector3 normal = centres > SIMD_EPSILON ? between / centres : btVector3(0, 1, 0);
        const btScalar depth = a.shape.radius + b.shape.radius - centres;
        addContact(
            firstIndex, secondIndex, key, feature, normal, onB + normal * (b.shape.radius - 0.5f * depth), depth);
    };
    if (a.shape.halfSpine > 0.0f && b.shape.halfSpine > 0.0f) {
        const btVector3 alongA = axisOf(a.basis, a.shape.axis);
        const btVector3 alongB = axisOf(b.basis, b.shape.axis);
        if (btFabs(alongA.dot(alongB)) > kParallel) {
            // Where B's ends fall along A, as fractions of A's spine from a0 to a1.
            const btScalar length = 2.0f * a.shape.halfSpine;
            const btScalar u0 = (a0 - b0).dot(alongA) / length;
            const btScalar u1 = (a0 - b1).dot(alongA) / length;
            const btScalar from = std::max(btScalar(0), std::min(u0, u1));
            const btScalar to = std::min(btScalar(1), std::max(u0, u1));
            if (to - from > 0.05f) {
                for (int end = 0; end < 2; ++end) {
                    const btVector3 onA = a0.lerp(a1, end == 0 ? from : to);
                    const SegmentsClosest at = closestOnSegments(onA, onA, b0, b1);
                    touchAt(onA, b0.lerp(b1, at.t), end);
                }
                return;
            }
        }
    }
    const SegmentsClosest at = closestOnSegments(a0, a1, b0, b1);
    touchAt(a0.lerp(a1, at.s), b0.lerp(b1, at.t), 2);
}

void DebrisWorld::touchFixed(std::uint32_t pieceIndex, std::uint32_t fixedIndex)
{
    const Piece& piece = pieces_[pieceIndex];
    const Fixed& fixed = fixed_[fixedIndex];
    const std::uint64_t key = kFixedKey | std::uint64_t(piece.id) << 32 | fixed.id;
    const btVector3& a0 = piece.ends[0];
    const btVector3& a1 = piece.ends[1];
    const ScaledShape& s = fixed.shape;
    if (s.kind == ShapeKind::Box) {
        BoxContact found[3];
        const btVector3 half(s.halfExtents.x, s.halfExtents.y, s.halfExtents.z);
        const int count = capsuleAgainstBox(fixed.inverse(a0), fixed.inverse(a1), piece.shape.radius, half, found);
        // A ball's two ends are one point: one contact.
        const int firstFeature = count == 3 ? 0 : 1;
        for (int i = piece.shape.halfSpine > 0.0f ? 0 : count - 1; i < count; ++i) {
            addContact(pieceIndex, kNone, key, firstFeature + i, fixed.place.getBasis() * found[i].normal,
                fixed.place(found[i].surface), -found[i].distance);
        }
        return;
    }
    const btVector3 halfSpine =
        axisOf(fixed.place.getBasis(), s.axis) * (s.kind == ShapeKind::Capsule ? 0.5f * s.spine : 0.0f);
    const btVector3 b0 = fixed.place.getOrigin() + halfSpine;
    const btVector3 b1 = fixed.place.getOrigin() - halfSpine;
    const SegmentsClosest at = closestOnSegments(a0, a1, b0, b1);
    const btVector3 onA = a0.lerp(a1, at.s);
    const btVector3 onB = b0.lerp(b1, at.t);
    const btVector3 between = onA - onB;
    const btScalar centres = between.length();
    const btVector3 normal = centres > SIMD_EPSILON ? between / centres : btVector3(0, 1, 0);
    addContact(pieceIndex, kNone, key, 2, normal, onB + normal * s.radius, piece.shape.radius + s.radius - centres);
}

void DebrisWorld::findContacts(btScalar dt)
{
    contacts_.clear();
    for (const std::uint32_t index : awake_) {
        Piece& piece = pieces_[index];
        bounds(piece, kReach + piece.velocity.length() * dt);
    }

    // Every piece is filed under the columns of a grid over the ground that its bounds cover, and
    // an awake piece looks at the pieces filed where it is: the awake ones filed afresh every
    // step, those set down as they are set down. A piece stirred up stays filed where it lay
    // until there are too many such, as it is known by its state. Columns far apart may share a
    // number; the bounds tell those pieces apart.
    fileAwake();
    if (downStale_ > downFiled_.size() / 2) refileDown();
    if (!downIndexed_) indexDown();
    seenBy_.resize(pieces_.size(), 0);
    for (const std::uint32_t index : awake_) {
        const Piece& a = pieces_[index];
        ++looking_;
        const auto meet = [&](std::uint32_t other) {
            if (seenBy_[other] == looking_) return;
            seenBy_[other] = looking_;
            const Piece& b = pieces_[other];
            // Two awake pieces are met from the first of them.
            if (other == index || (!b.setDown && other < index)) return;
            if (overlaps(a.low, a.high, b.low, b.high)) touchPieces(index, other);
        };
        for (int x = a.cells[0]; x <= a.cells[1]; ++x) {
            for (int z = a.cells[2]; z <= a.cells[3]; ++z) {
                const std::uint32_t c = columnOf(x, z);
                for (std::uint32_t k = awakeTable_.start[c]; k < awakeTable_.start[c + 1]; ++k)
                    meet(awakeTable_.filed[k]);
                for (std::uint32_t k = downStart_[c]; k < downStart_[c + 1]; ++k)
                    if (pieces_[downFiled_[k].index].setDown) meet(downFiled_[k].index);
            }
        }
    }

    struct Near final : btDbvt::ICollide {
        explicit Near(std::vector<std::uint32_t>& found) : found(found) { }
        void Process(const btDbvtNode* leaf) override { found.push_back(static_cast<std::uint32_t>(leaf->dataAsInt)); }
        std::vector<std::uint32_t>& found;
    };
    for (const std::uint32_t index : awake_) {
        const Piece& piece = pieces_[index];
        if (fixedTree_.empty()) break;
        found_.clear();
        Near near(found_);
        fixedTree_.collideTVNoStackAlloc(
            fixedTree_.m_root, btDbvtVolume::FromMM(piece.low, piece.high), searchStack_, near);
        // The tree's order is the order of insertions and removals; the contacts' is the fixed
        // colliders' own.
        std::sort(found_.begin(), found_.end(),
            [&](std::uint32_t x, std::uint32_t y) { return fixed_[x].id < fixed_[y].id; });
        for (const std::uint32_t fixed : found_) touchFixed(index, fixed);
    }
}

// A piece set down that something comes at hard enough is stirred up before the contacts are
// solved, so that it takes its share of the blow: the blow a piece coming at it would give it if
// it stood fast, less the weight of a piece lying on it, would set it moving this fast.
void DebrisWorld::stirKnocked()
{
    const btScalar weight = gravity_.length() * dt_;
    bool knocked = false;
    for (const Contact& contact : contacts_) {
        if (contact.second == kNone || contact.secondMoves) continue;
        const Piece& a = pieces_[contact.first];
        Piece& b = pieces_[contact.second];
        if (!b.setDown) continue;
        const btVector3 at = a.velocity + a.spin.cross(contact.point - a.position);
        const btScalar coming = -at.dot(contact.normal);
        if (a.mass * coming - a.mass * weight <= kStirSpeed * b.mass) continue;
        wake(b.id);
        knocked = true;
    }
    if (!knocked) return;
    for (Contact& contact : contacts_)
        contact.secondMoves = contact.second != kNone && !pieces_[contact.second].setDown;
}

// Each contact starts from the impulses its pair and feature reached in the last step, kept in a
// table by pair and feature.
namespace {

std::uint32_t slotFor(std::uint64_t key, int feature, std::size_t size)
{
    std::uint64_t h = (key ^ (static_cast<std::uint64_t>(feature) << 40)) * 0x9e3779b97f4a7c15ull;
    return static_cast<std::uint32_t>(h >> 40) & static_cast<std::uint32_t>(size - 1);
}

}  // namespace

void DebrisWorld::carryImpulsesOver()
{
    constexpr btScalar kCarried = 0.9f;
    if (carried_.empty()) return;
    for (Contact& contact : contacts_) {
        for (std::uint32_t slot = slotFor(contact.key, contact.feature, carried_.size());;
             slot = (slot + 1) & static_cast<std::uint32_t>(carried_.size() - 1)) {
            const Carried& last = carried_[slot];
            if (last.key == 0) break;
            if (last.key != contact.key || last.feature != contact.feature) continue;
            // A pair that swapped sides swapped its normal too: the push apart is the same.
            const btScalar sameWay = last.normal.dot(contact.normal) >= 0.0f ? 1.0f : -1.0f;
            contact.rows[0].impulse = kCarried * last.impulses[0];
            contact.rows[1].impulse = kCarried * sameWay * last.impulses[1];
            contact.rows[2].impulse = kCarried * sameWay * last.impulses[2];
            break;
        }
    }
}

void DebrisWorld::keepImpulses()
{
    // At most half full; no key is 0, a pair being two pieces or a piece and a fixed collider.
    std::size_t size = 64;
    while (size < 2 * contacts_.size()) size *= 2;
    carried_.assign(size, Carried{});
    for (const Contact& contact : contacts_) {
        std::uint32_t slot = slotFor(contact.key, contact.feature, size);
        while (carried_[slot].key != 0) slot = (slot + 1) & static_cast<std::uint32_t>(size - 1);
        carried_[slot] = {contact.key, contact.feature, contact.normal,
            {contact.rows[0].impulse, contact.rows[1].impulse, contact.rows[2].impulse}};
    }
}

void DebrisWorld::prepare(btScalar dt)
{
    const auto fixedMotion = static_cast<std::uint32_t>(pieces_.size());
    motions_.resize(pieces_.size() + 1);
    for (const std::uint32_t index : awake_) {
        const Piece& piece = pieces_[index];
        motions_[index] = {piece.velocity, piece.spin, piece.inverseMass};
    }
    motions_[fixedMotion] = Motion{};
    const btMatrix3x3 fixedInertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (Contact& contact : contacts_) {
        const Piece& a = pieces_[contact.first];
        contact.secondMotion = contact.secondMoves ? contact.second : fixedMotion;
        const Piece* b = contact.secondMoves ? &pieces_[contact.second] : nullptr;
        const btMatrix3x3& inertiaB = b != nullptr ? b->worldInverseInertia : fixedInertia;
        Motion& ma = motions_[contact.first];
        Motion& mb = motions_[contact.secondMotion];
        const btVector3 leverA = contact.point - a.position;
        const btVector3 leverB = b != nullptr ? contact.point - b->position : btVector3(0, 0, 0);
        btVector3 tangent1;
        btVector3 tangent2;
        btPlaneSpace1(contact.normal, tangent1, tangent2);
        const btVector3 directions[3] = {contact.normal, tangent1, tangent2};
        for (int r = 0; r < 3; ++r) {
            Row& row = contact.rows[r];
            row.direction = directions[r];
            row.leverFirst = leverA.cross(row.direction);
            row.turnFirst = a.worldInverseInertia * row.leverFirst;
            row.leverSecond = leverB.cross(row.direction);
            row.turnSecond = inertiaB * row.leverSecond;
            const btScalar k = ma.inverseMass + row.leverFirst.dot(row.turnFirst) + mb.inverseMass +
                row.leverSecond.dot(row.turnSecond);
            row.mass = k > 0.0f ? 1.0f / k : 0.0f;
            // The impulse carried over, applied at once.
            ma.velocity += row.direction * (ma.inverseMass * row.impulse);
            ma.spin += row.turnFirst * row.impulse;
            mb.velocity -= row.direction * (mb.inverseMass * row.impulse);
            mb.spin -= row.turnSecond * row.impulse;
        }
        // Apart: it may close the gap in this step, no more. Sunk in: it is pushed out a share.
        contact.target = contact.depth < 0.0f
            ? contact.depth / dt
            : std::min(kPushShare * std::max(contact.depth - kSlop, btScalar(0)) / dt, kLongestPush);
    }
}

void DebrisWorld::solve()
{
    for (int round = 0; round < kRounds; ++round) {
        for (Contact& contact : contacts_) {
            Motion& a = motions_[contact.first];
            Motion& b = motions_[contact.secondMotion];
            const auto speed = [&](const Row& row) {
                return row.direction.dot(a.velocity - b.velocity) + row.leverFirst.dot(a.spin) -
                    row.leverSecond.dot(b.spin);
            };
            const auto push = [&](const Row& row, btScalar impulse) {
                a.velocity += row.direction * (a.inverseMass * impulse);
                a.spin += row.turnFirst * impulse;
                b.velocity -= row.direction * (b.inverseMass * impulse);
                b.spin -= row.turnSecond * impulse;
            };
            Row& normal = contact.rows[0];
            const btScalar total =
                std::max(normal.impulse + normal.mass * (contact.target - speed(normal)), btScalar(0));
            push(normal, total - normal.impulse);
            normal.impulse = total;
            const btScalar limit = contact.friction * normal.impulse;
            for (int r = 1; r < 3; ++r) {
                Row& row = contact.rows[r];
                const btScalar sliding = std::clamp(row.impulse - row.mass * speed(row), -limit, limit);
                push(row, sliding - row.impulse);
                row.impulse = sliding;
            }
        }
    }
    for (const std::uint32_t index : awake_) {
        Piece& piece = pieces_[index];
        piece.velocity = motions_[index].velocity;
        piece.spin = motions_[index].spin;
    }
}

// Lying on something (a capsule on its side, not on an end), a piece rolls slower: its speed
// along the ground and its turning lose the same, so that it rolls on without slipping, and a log
// rocking on another settles, until it stops.
void DebrisWorld::rollSlower(Piece& piece, btScalar by)
{
    const btVector3 ground(piece.velocity.x(), 0.0f, piece.velocity.z());
    const btScalar speed = ground.length();
    if (speed > 0.0f) piece.velocity -= ground * (std::min(by, speed) / speed);
    const btScalar turn = piece.spin.length();
    const btScalar byTurn = by / piece.shape.radius;
    if (turn > 0.0f) piece.spin -= piece.spin * (std::min(byTurn, turn) / turn);
}

void DebrisWorld::integrate(btScalar dt)
{
    const btScalar kept = std::pow(kSpinKept, dt);
    for (const std::uint32_t index : awake_) {
        Piece& piece = pieces_[index];
        piece.spin *= kept;
        if (piece.lying) rollSlower(piece, kRollingSlowdown * dt);
        piece.position += piece.velocity * dt;
        const btQuaternion turn(piece.spin.x(), piece.spin.y(), piece.spin.z(), 0.0f);
        piece.rotation += (turn * piece.rotation) * (0.5f * dt);
        piece.rotation.normalize();
        piece.placed();
    }
}

void DebrisWorld::settle()
{
    const auto moving = [](const Piece& piece) {
        return piece.velocity.length2() > kRestSpeed * kRestSpeed || piece.spin.length2() > kRestSpin * kRestSpin;
    };
    for (const Contact& contact : contacts_) {
        if (!contact.secondMoves) continue;
        Piece& a = pieces_[contact.first];
        Piece& b = pieces_[contact.second];
        if (moving(b)) a.stirred = true;
        if (moving(a)) b.stirred = true;
    }
    for (const std::uint32_t index : awake_) {
        Piece& piece = pieces_[index];
        const bool rests = restedLongEnough(dt_, piece.velocity, piece.spin,
            btTransform(piece.rotation, piece.position), piece.stirred, piece.restingFor, piece.restingFrom);
        piece.stirred = false;
        piece.lying = false;
        if (!rests) continue;
        piece.setDown = true;
        piece.velocity.setZero();
        piece.spin.setZero();
        bounds(piece, kReach);
        settled_.push_back(index);
    }
    fileDown(settled_);
    settled_.clear();
}

// The pieces set down whose bounds may meet [low, high], each once and in the order of their
// index, as a pass over all of them would meet them: those filed under the columns those bounds
// cover, when the filing is up to date and the bounds not too wide for it; else all of them.
std::span<const std::uint32_t> DebrisWorld::setDownNear(const btVector3& low, const btVector3& high)
{
    candidates_.clear();
    const int x0 = cellOf(low.x()), x1 = cellOf(high.x()), z0 = cellOf(low.z()), z1 = cellOf(high.z());
    const bool filed = downIndexed_ && std::int64_t(x1 - x0 + 1) * std::int64_t(z1 - z0 + 1) <= std::int64_t(columns_);
    if (!filed) {
        for (std::uint32_t index = 0; index < pieces_.size(); ++index) candidates_.push_back(index);
        return candidates_;
    }
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) {
            const std::uint32_t c = columnOf(x, z);
            for (std::uint32_t k = downStart_[c]; k < downStart_[c + 1]; ++k)
                candidates_.push_back(downFiled_[k].index);
        }
    std::sort(candidates_.begin(), candidates_.end());
    candidates_.erase(std::unique(candidates_.begin(), candidates_.end()), candidates_.end());
    return candidates_;
}

// What was set down on the piece, it held up: with it gone or moving, they are stirred up too, and
// what lies on them, and so on up the pile.
void DebrisWorld::stirUp(std::uint32_t index)
{
    stirring_.assign(1, index);
    for (std::size_t i = 0; i < stirring_.size(); ++i) {
        const Piece& under = pieces_[stirring_[i]];
        for (const std::uint32_t other : setDownNear(under.low, under.high)) {
            Piece& piece = pieces_[other];
            if (!piece.setDown || piece.position.y() <= under.position.y()) continue;
            if (!overlaps(piece.low, piece.high, under.low, under.high)) continue;
            piece.setDown = false;
            piece.restingFor = 0.0f;
            piece.carrier->forceActivationState(ACTIVE_TAG);
            ++downStale_;
            stirredUp_.push_back(piece.id);
            woken_.push_back(other);
            stirring_.push_back(other);
        }
    }
}

void DebrisWorld::stirUpAround(const btVector3& low, const btVector3& high)
{
    const btVector3 around(kReach, kReach, kReach);
    // Waking one stirs up others, which a later look no longer counts as set down.
    const std::span<const std::uint32_t> near = setDownNear(low - around, high + around);
    nearby_.assign(near.begin(), near.end());
    for (const std::uint32_t index : nearby_) {
        Piece& piece = pieces_[index];
        if (piece.setDown && overlaps(piece.low, piece.high, low - around, high + around)) wake(piece.id);
    }
}

void DebrisWorld::store(const Piece& piece) const
{
    btRigidBody& carrier = *piece.carrier;
    const btTransform place(piece.rotation, piece.position);
    carrier.setWorldTransform(place);
    carrier.setInterpolationWorldTransform(place);
    carrier.setLinearVelocity(piece.velocity);
    carrier.setAngularVelocity(piece.spin);
    carrier.forceActivationState(piece.setDown ? ISLAND_SLEEPING : ACTIVE_TAG);
}

void DebrisWorld::collectStirred(std::vector<std::uint32_t>& ids)
{
    for (const std::uint32_t index : awake_) ids.push_back(pieces_[index].id);
    ids.insert(ids.end(), stirredUp_.begin(), stirredUp_.end());
    stirredUp_.clear();
}

// The pieces not set down, in the order of their index: those of the last step but the ones set
// down in it, and those woken since.
void DebrisWorld::listAwake()
{
    if (!awakeListed_) {
        awake_.clear();
        for (std::uint32_t index = 0; index < pieces_.size(); ++index)
            if (!pieces_[index].setDown) awake_.push_back(index);
        woken_.clear();
        awakeListed_ = true;
        return;
    }
    std::erase_if(awake_, [this](std::uint32_t index) { return pieces_[index].setDown; });
    if (woken_.empty()) return;
    std::sort(woken_.begin(), woken_.end());
    woken_.erase(std::unique(woken_.begin(), woken_.end()), woken_.end());
    std::erase_if(woken_, [this](std::uint32_t index) { return pieces_[index].setDown; });
    // One woken after it was set down in the last step is in both.
    scratch_.clear();
    std::set_union(awake_.begin(), awake_.end(), woken_.begin(), woken_.end(), std::back_inserter(scratch_));
    awake_.swap(scratch_);
    woken_.clear();
}

void DebrisWorld::step(btScalar dt)
{
    listAwake();
    if (awake_.empty()) return;
    dt_ = dt;
    for (const std::uint32_t index : awake_) {
        Piece& piece = pieces_[index];
        if (piece.gravity) piece.velocity += gravity_ * dt;
    }
    findContacts(dt);
    stirKnocked();
    carryImpulsesOver();
    prepare(dt);
    solve();
    for (const Contact& contact : contacts_) {
        if (contact.normal.y() <= kLyingOn || contact.depth <= -kSlop) continue;
        // A capsule lies on its side, not on an end.
        Piece& piece = pieces_[contact.first];
        if (piece.shape.halfSpine > 0.0f &&
            btFabs(contact.normal.dot(axisOf(piece.basis, piece.shape.axis))) > kLyingOn)
            continue;
        piece.lying = true;
    }
    integrate(dt);
    settle();
    // Those set down in this step are stored once more, asleep.
    for (const std::uint32_t index : awake_) store(pieces_[index]);
    keepImpulses();
}

}  // namespace escort::physics
