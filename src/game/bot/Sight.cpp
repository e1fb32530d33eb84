/*
 * Reads the road off the scene graph for the bot and turns it into a RunnerView or a DomeView.
 * Each kind of look has two halves: a glance, which updates what is remembered of moving objects,
 * and a describe, which fills in the rest of the view. The runner's describe works from the
 * glimpses and memories its glance left behind, so it must follow that glance while those objects
 * still exist. Speeds and spins are judged by comparing glances over time. The footprint tests at
 * the top of the public part are the geometry the planner uses on the result.
 */
#include "bot/Sight.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <typeindex>

#include "dome/FieldPatron.h"
#include "engine/core/SceneTree.h"
#include "engine/core/TypeInfo.h"
#include "engine/view/Effect.h"
#include "engine/view/Renderers.h"

namespace escort::bot {

namespace {

// Names are compared as views: their lengths first, so the many objects of a walk whose names
// differ in length cost no character comparison.
using namespace std::string_view_literals;

// The road's z lands in the result's y, so a `.y` of any ground point, half size or velocity here
// means along the road.
Vec2 ground(Vec3 p)
{
    return {p.x, p.z};
}

// What is drawn of an object and what is under it: nothing, when it is not active itself.
template <class Visit> void visitShown(const SceneObject& object, Visit&& visit)
{
    if (object.isActive()) visitTree(object, Walk::Active, visit);
}

template <class Wanted> bool showsAny(const SceneObject& object, Wanted&& wanted)
{
    return object.isActive() && findInTree(object, Walk::Active, wanted) != nullptr;
}

// On screen: active, and in the scene rather than among what outlives its loads.
bool onScreen(const SceneObject& o)
{
    return !o.keptAcrossLoads() && o.isActive();
}

// The first of these objects on screen that `wanted` accepts, in scene order.
template <class Wanted> const SceneObject* firstShown(std::span<SceneObject* const> objects, Wanted&& wanted)
{
    for (const SceneObject* o : objects)
        if (onScreen(*o) && wanted(*o)) return o;
    return nullptr;
}

// What the runner's look is after, by name.
constexpr std::string_view kRecruit = "ohranik"sv;
constexpr std::string_view kDeadly = "proig"sv;
constexpr std::string_view kShot = "Sphere(Clone)"sv;
constexpr std::string_view kGun = "Gun"sv;
// The index is asked for just these names, and glanceAtRunner has a branch for each. A name added
// here without a branch there is fetched and then ignored.
constexpr std::string_view kRunnerSights[] = {kRecruit, kDeadly, kShot, kGun};

// Judges the object's own renderer, not its children's. A mesh renderer has the last word: when
// one is there but disabled, a figure beside it is not asked.
bool drawn(const SceneObject& o)
{
    if (const auto* mesh = o.findComponent<MeshRenderer>()) return mesh->enabled;
    if (const auto* figure = o.findComponent<SkinnedMeshRenderer>()) return figure->enabled;
    return false;
}

// Whether sparks of a hit have gone off on the object or anything under it.
bool showsHit(const SceneObject& object)
{
    return showsAny(object, [](const SceneObject& o) {
        const auto* effect = o.findComponent<Effect>();
        return effect != nullptr && effect->kind == "hit"sv;
    });
}

// The corners of everything drawn of an object and what is under it, in the world.
std::vector<Vec3> drawnCorners(const SceneObject& object)
{
    std::vector<Vec3> corners;
    visitShown(object, [&](const SceneObject& o) {
        Vec3 low{-0.5f}, high{0.5f};
        if (const auto* mesh = o.findComponent<MeshRenderer>(); mesh != nullptr && mesh->enabled) {
            // Most meshes are taken as one unit across each way, but these two as two units tall,
            // so their corners start from y = -1 and 1.
            if (mesh->mesh == "cylinder"sv || mesh->mesh == "capsule"sv) low.y = -1.0f, high.y = 1.0f;
        } else if (const auto* figure = o.findComponent<SkinnedMeshRenderer>(); figure != nullptr && figure->enabled) {
            low = {-0.4f, 0.0f, -0.4f};  // a person stands about this big
            high = {0.4f, 1.8f, 0.4f};
        } else {
            return;
        }
        const Mat4 m = o.localToWorld();
        // The three low bits of i pick the low or high end on x, y and z: i = 5 (binary 101) gives
        // high x, low y, high z.
        for (int i = 0; i < 8; ++i) {
            const Vec3 c{(i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z};
            corners.emplace_back(m * glm::vec4(c, 1.0f));
        }
    });
    return corners;
}

// The ground an object covers: as it stands, or swept round by its spin.
Footprint footprintOf(const SceneObject& object, bool spinning, Vec3 axis)
{
    const Vec3 pivot = object.position();
    const std::vector<Vec3> corners = drawnCorners(object);
    Footprint f;
    f.centre = ground(pivot);
    // Nothing drawn leaves no corners to measure, so a box 0.8 wide and deep around the pivot
    // stands in.
    if (corners.empty()) {
        f.half = Vec2(0.4f);
        return f;
    }
    // About an axis near the vertical the corners circle over the ground, so the farthest one from
    // the pivot sets a disc.
    if (spinning && std::abs(axis.y) > 0.7f) {
        for (const Vec3& c : corners) f.radius = std::max(f.radius, glm::length(ground(c - pivot)));
        return f;
    }
    // About a flatter axis each corner circles at radius r around a point on the axis, and its
    // reach on x is that point's offset plus r * sqrt(1 - axis.x²). With axis (1, 0, 0) and a
    // corner at (2, 0.3, 0.4), r is 0.5, so half.x becomes 2 and half.y 0.5. The axis must be of
    // unit length, as remember() leaves it.
    if (spinning) {
        for (const Vec3& c : corners) {
            const Vec3 rel = c - pivot;
            const Vec3 along = glm::dot(rel, axis) * axis;
            const float r = glm::length(rel - along);
            f.half.x = std::max(f.half.x, std::abs(along.x) + r * std::sqrt(std::max(0.0f, 1.0f - axis.x * axis.x)));
            f.half.y = std::max(f.half.y, std::abs(along.z) + r * std::sqrt(std::max(0.0f, 1.0f - axis.z * axis.z)));
        }
        return f;
    }
    // Standing still, the box is fitted to the corners, so its centre may lie away from the pivot.
    Vec2 low{1e9f}, high{-1e9f};
    for (const Vec3& c : corners) {
        low = glm::min(low, ground(c));
        high = glm::max(high, ground(c));
    }
    f.centre = (low + high) * 0.5f;
    f.half = (high - low) * 0.5f;
    return f;
}

}  // namespace

// Shapes that only touch do not overlap: both comparisons are strict.
bool Footprint::overlaps(Vec2 otherCentre, Vec2 otherHalf) const
{
    const Vec2 d = glm::abs(otherCentre - centre);
    if (radius <= 0.0f) return d.x < half.x + otherHalf.x && d.y < half.y + otherHalf.y;
    // Disc against box: the nearest point of the box to the disc's centre.
    const Vec2 nearest = glm::max(d - otherHalf, Vec2(0.0f));
    return glm::dot(nearest, nearest) < radius * radius;
}

float Footprint::separation(Vec2 otherCentre, Vec2 otherHalf) const
{
    const Vec2 d = glm::abs(otherCentre - centre);
    // Two boxes are as far apart as the larger of their gaps on the two axes: gaps of 0.3 and 0.4
    // give 0.4, not the corner distance 0.5. Only when both are negative do the boxes overlap.
    if (radius <= 0.0f) return std::max(d.x - half.x - otherHalf.x, d.y - half.y - otherHalf.y);
    const Vec2 outside = d - otherHalf;
    // The disc's centre is inside the box here. The shallower axis gives the depth: outside (-0.5,
    // -0.2) with radius 0.3 comes to -0.5.
    if (outside.x <= 0.0f && outside.y <= 0.0f) return std::max(outside.x, outside.y) - radius;
    return glm::length(glm::max(outside, Vec2(0.0f))) - radius;
}

bool Sight::runnerOnScreen(const Engine& engine)
{
    // The parent is required because glanceAtRunner follows the parent's movement, not the tagged
    // body's.
    const SceneObject* hero = firstShown(engine.index().tagged("HeroMax"sv), [](const SceneObject&) { return true; });
    return hero != nullptr && hero->parent() != nullptr;
}

bool Sight::domeOnScreen(const Engine& engine)
{
    return firstShown(engine.index().named("Field"sv), drawn) != nullptr;
}

// The glimpses point into memory_, so they have to go together with it. Burst spots are dropped
// nowhere else, and group numbers start from 0 again.
void Sight::forget()
{
    memory_.clear();
    groups_.clear();
    shotSpots_.clear();
    glimpsed_.clear();
}

// Keeps a mark of where the object was and measures against it once it is at least 0.1 s old, so
// velocity and spin hold their last values in between while the position is fresh at each call.
// Callers keep pointers to the returned entry, so entries must stay put while others are added.
Sight::Memory& Sight::remember(const SceneObject& object, double now)
{
    constexpr double kJudgeOver = 0.1;
    Memory& m = memory_[&object];
    const Vec3 position = object.position();
    const Quat rotation = object.rotation();
    if (m.object.get() != &object) {  // first seen, or a newcomer where something gone was
        // The whole entry is reset, so a newcomer at a reused address does not inherit having
        // joined, spun or burst.
        m = Memory{};
        m.object = ObjectRef(const_cast<SceneObject&>(object));
        m.markPosition = position;
        m.markRotation = rotation;
        // The small allowance lets frame times that add up to a hair under 0.1 s still count.
        m.markedAt = now;
    } else if (now - m.markedAt >= kJudgeOver - 1e-9) {
        const float dt = float(now - m.markedAt);
        m.velocity = (position - m.markPosition) / dt;
        const Quat turn = rotation * glm::conjugate(m.markRotation);
        // A quaternion and its negative are the same turn, hence the absolute value; the cap at 1
        // keeps rounding from pushing acos out of its range.
        const float angle = 2.0f * std::acos(std::min(1.0f, std::abs(turn.w)));
        m.spinning = angle > glm::radians(1.0f);
        if (m.spinning) {
            // Reached only for a turn of over one degree, so the vector is not zero. Its sign may
            // flip between marks, which makes no difference to footprintOf.
            m.spinAxis = glm::normalize(Vec3(turn.x, turn.y, turn.z));
            // Stays set after the spin ends: that is how lookAtDanger tells a stopped spinner from
            // a wall that never turned.
            m.spun = true;
        }
        m.markPosition = position;
        m.markRotation = rotation;
        m.markedAt = now;
    }
    m.position = position;
    return m;
}

void Sight::lookAtDanger(
    const SceneObject& object, const Memory& memory, const SceneObject* groupOf, RunnerView& view) const
{
    const bool person = showsAny(object, [](const SceneObject& o) {
        const auto* figure = o.findComponent<SkinnedMeshRenderer>();
        return figure != nullptr && figure->enabled;
    });
    if (memory.spun && !memory.spinning) return;  // stopped by a guard: harmless now
    if (person && showsHit(object)) return;  // touched by a guard: harmless now
    Danger d;
    d.kind = memory.spinning || person ? DangerKind::Stoppable : DangerKind::Solid;
    d.at = footprintOf(object, memory.spinning, memory.spinAxis);
    d.velocity = ground(memory.velocity);
    if (person && groupOf != nullptr) {
        // The size is taken before the insertion, so new groups are numbered 0, 1, 2 and so on,
        // while a known one keeps its number from look to look.
        const auto [at, added] = groups_.try_emplace(groupOf, int(groups_.size()));
        d.group = at->second;
    }
    view.dangers.push_back(d);
}

// Has to run every frame, even when no plan follows: speeds, joining and bursts are all noticed
// here.
RunnerView Sight::glanceAtRunner(const Engine& engine, double now)
{
    RunnerView view;
    glimpsed_.clear();
    const SceneObject* body = firstShown(engine.index().tagged("HeroMax"sv), [](const SceneObject&) { return true; });
    heroSeen_ = body != nullptr && body->parent() != nullptr;
    if (!heroSeen_) return view;
    const Memory& hero = remember(*body->parent(), now);
    view.hero = ground(hero.position);
    view.heroSpeed = std::max(0.0f, hero.velocity.z);
    view.started = view.heroSpeed > 0.5f;

    for (const SceneObject* o : engine.index().named(kRunnerSights)) {
        if (!onScreen(*o)) continue;
        const std::string& name = o->name();
        if (name == kRecruit) {
            Memory& m = remember(*o, now);
            // Once set it stays, so a guard who later stops is not taken for a waiting recruit
            // again.
            if (glm::length(m.velocity) > 0.5f) m.joined = true;
            glimpsed_.push_back({o, &m, Glimpse::Kind::Recruit});
        } else if (name == kDeadly) {
            glimpsed_.push_back({o, &remember(*o, now), Glimpse::Kind::Danger});
        } else if (name == kShot) {
            Memory& m = remember(*o, now);
            glimpsed_.push_back({o, &m, Glimpse::Kind::Shot});
            // The burst flag lets each shot leave one spot only, though its sparks may show over
            // many frames.
            if (!drawn(*o) && !m.burst && showsHit(*o)) {  // it burst on a guard: it is still there
                m.burst = true;
                Footprint spot;
                spot.centre = ground(m.position);
                spot.radius = 0.5f * o->lossyScale().x;
                shotSpots_.push_back(spot);
            }
        } else if (name == kGun) {
            glimpsed_.push_back({o, nullptr, Glimpse::Kind::Gun});
        }
    }
    return view;
}

// Appends to the view, so it expects the one just returned by glanceAtRunner, with its hero
// position and speed filled in and its lists empty.
void Sight::describeRunner(const Engine&, RunnerView& view) const
{
    if (!heroSeen_) return;
    for (const Glimpse& g : glimpsed_) {
        const SceneObject& o = *g.object;
        switch (g.kind) {
        case Glimpse::Kind::Recruit: {
            const Memory& m = *g.memory;
            const Vec2 at = ground(m.position);
            if (!m.joined) {
                // Recruits level with the hero or behind him are left out; they must be more than
                // 0.3 ahead.
                if (at.y > view.hero.y + 0.3f) view.recruits.push_back(at);
            } else if (m.velocity.z > 0.5f * view.heroSpeed && view.heroSpeed > 0.5f) {
                // Only guards who keep up count: with the hero at 8 units a second, one moving at
                // 4 or less is dropped.
                view.guards.push_back(at - view.hero);
            }
            break;
        }
        case Glimpse::Kind::Danger:
            lookAtDanger(o, *g.memory, o.parent(), view);
            break;
        case Glimpse::Kind::Shot:
            if (drawn(o)) {
                Danger d;
                d.kind = DangerKind::Shot;
                d.at.centre = ground(g.memory->position);
                d.at.radius = 0.5f * o.lossyScale().x;
                d.velocity = ground(g.memory->velocity);
                view.dangers.push_back(d);
            }
            break;
        case Glimpse::Kind::Gun:
            if (drawn(o)) view.lanes.push_back({o.position().x, o.position().z});
            break;
        }
    }
    // Burst spots have no velocity and are reported at each look until forget(); the planner
    // passes over those 4 units or more behind the hero.
    for (const Footprint& spot : shotSpots_) {
        Danger d;
        d.kind = DangerKind::Shot;
        d.at = spot;
        view.dangers.push_back(d);
    }
}

RunnerView Sight::lookAtRunner(const Engine& engine, double now)
{
    RunnerView view = glanceAtRunner(engine, now);
    describeRunner(engine, view);
    return view;
}

DomeView Sight::glanceAtDome(const Engine& engine, double now)
{
    DomeView view;
    const SceneObject* hero = firstShown(engine.index().named("hero"sv), [](const SceneObject&) { return true; });
    const SceneObject* dome = firstShown(engine.index().named("Field"sv), drawn);
    heroSeen_ = hero != nullptr;
    if (!heroSeen_) return view;
    const Memory& h = remember(*hero, now);
    view.hero = ground(h.position);
    view.heroSpeed = std::max(0.0f, h.velocity.z);
    view.started = view.heroSpeed > 0.5f;
    // Without a drawn dome the radius and offset stay at 0.
    if (dome != nullptr) {
        view.domeRadius = 0.5f * dome->lossyScale().x;
        view.domeOffset = ground(dome->position()) - view.hero;
    }
    return view;
}

// The pickups are found by the component that makes them pickups, and seen as what they look
// like: the two kinds of pickup the road is laid with, drawn, and not yet left behind.
void Sight::describeDome(const Engine& engine, DomeView& view) const
{
    if (!heroSeen_) return;
    // Looked up once and kept for later calls, so the component must be registered before the
    // first one.
    static const TypeInfo& pickup = *ComponentRegistry::instance().find(std::type_index(typeid(FieldPatron)));
    for (const Component* c : engine.index().ofType(pickup)) {
        const SceneObject& o = c->object();
        if (!onScreen(o)) continue;
        const bool grows = o.name() == "FieldPatron(Clone)"sv;
        // A pickup counts until it is 4 units behind the hero, since the dome reaches around him.
        if ((grows || o.name() == "CoinPatron(Clone)"sv) && drawn(o) && o.position().z > view.hero.y - 4.0f)
            view.pickups.push_back({ground(o.position()), 0.5f * o.lossyScale().x, grows});
    }
}

DomeView Sight::lookAtDome(const Engine& engine, double now)
{
    DomeView view = glanceAtDome(engine, now);
    describeDome(engine, view);
    return view;
}

}  // namespace escort::bot
