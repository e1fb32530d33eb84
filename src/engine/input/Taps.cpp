/*
 * Finds which object a screen point presses, and the reverse: which point presses a named object.
 * Both ways turn an object into a Target and project its box to four screen corners. dispatchTaps
 * walks the active world, keeps the front-most box under the pointer and presses it once the walk
 * is over; tapPointsOf takes the centre of the first box it can project for each name.
 */
#include "engine/input/Taps.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Guarded.h"
#include "engine/core/SceneTree.h"
#include "engine/input/TapCollider.h"
#include "engine/input/TapTargets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "engine/view/Camera.h"

namespace escort {

namespace {

struct Target {
    SceneObject* object = nullptr;
    Vec2 size{1.0f};
    Vec2 offset{0.0f};
    Canvas* canvas = nullptr;
    std::int32_t spriteOrder = 0;
    std::size_t treeOrder = 0;
};

// The object as a tap target, when it is one.
std::optional<Target> targetOf(SceneObject& object, std::size_t order)
{
    const auto* tap = object.findComponent<TapCollider>();
    const auto* button = object.findComponent<Button>();
    const bool onTap = tap != nullptr && tap->enabled;
    // An enabled tap box wins over a button on the same object and gives the size and offset. With
    // the tap box disabled or absent, an enabled button stands in, centred on the object.
    if (!onTap && (button == nullptr || !button->enabled)) return std::nullopt;
    Target t;
    t.object = &object;
    t.size = onTap ? tap->size : button->size;
    t.offset = onTap ? tap->offset : Vec2(0.0f);
    t.canvas = canvasOf(object);
    if (const auto* sprite = object.findComponent<Sprite>()) t.spriteOrder = sprite->sortingOrder;
    t.treeOrder = order;
    return t;
}

// Every tappable object in tree order, handed to `visit` as it is found; a press finds its
// target without building a list.
template <class Visit> void forEachTarget(Engine& engine, Visit&& visit)
{
    std::size_t order = 0;
    visitWorld(engine, Walk::Active, [&](SceneObject& object) {
        if (const std::optional<Target> t = targetOf(object, order)) visit(*t);
        // Counts untappable objects too: only the relative order matters, as the last tie-break
        // between canvas items.
        ++order;
    });
}

// The four corners of a target's box in screen pixels, and its depth from the camera (0 on a
// canvas). False when a world box cannot be seen.
bool corners(const Target& t, Engine& engine, Vec2 (&out)[4], float& depth)
{
    // The corners run round the box, each next to the one before. inside() relies on that, as it
    // takes consecutive corners for edges.
    const Vec2 half = t.size * 0.5f;
    const Vec2 local[4] = {{t.offset.x - half.x, t.offset.y - half.y}, {t.offset.x + half.x, t.offset.y - half.y},
        {t.offset.x + half.x, t.offset.y + half.y}, {t.offset.x - half.x, t.offset.y + half.y}};
    const Vec2 screen = engine.screenSize();
    depth = 0.0f;
    if (t.canvas != nullptr) {
        const Mat4 m = canvasTransform(*t.object);
        for (int i = 0; i < 4; ++i) out[i] = canvasToScreen(Vec2(m * glm::vec4(local[i], 0.0f, 1.0f)), screen);
        return true;
    }
    Camera* camera = Camera::findMain(engine);
    if (camera == nullptr) return false;
    const Mat4 m = t.object->localToWorld();
    for (int i = 0; i < 4; ++i) {
        bool behind = false;
        out[i] = camera->worldToScreen(Vec3(m * glm::vec4(local[i], 0.0f, 1.0f)), screen, &behind);
        // One corner behind the camera rules out the whole box, as its projection would not make a
        // usable outline.
        if (behind) return false;
    }
    // Measured to the object's own position, so the box's offset does not count in the depth.
    depth = glm::length(t.object->position() - camera->object().position());
    return true;
}

// Takes the cross product of each edge with the way to the point; inside, they all share a sign.
// For corners (0,0), (10,0), (10,10), (0,10), the point (5,5) gives 50 four times, while (15,5)
// gives 50 on the first edge and -50 on the second, so it is out. Accepting either sign lets a
// mirrored or turned box work; a point on an edge gives 0 there and counts as in.
bool inside(const Vec2 (&quad)[4], Vec2 p)
{
    bool anyPositive = false, anyNegative = false;
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = quad[i], b = quad[(i + 1) % 4];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        anyPositive |= cross > 0.0f;
        anyNegative |= cross < 0.0f;
    }
    return !(anyPositive && anyNegative);
}

// Strict at each level: two world boxes at equal depth are neither in front of the other, so
// dispatchTaps keeps the one it met first. An object without a Sprite competes with sprite order
// 0.
bool inFront(const Target& a, float depthA, const Target& b, float depthB)
{
    if ((a.canvas != nullptr) != (b.canvas != nullptr)) return a.canvas != nullptr;
    if (a.canvas != nullptr) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder > b.canvas->sortingOrder;
        if (a.spriteOrder != b.spriteOrder) return a.spriteOrder > b.spriteOrder;
        return a.treeOrder > b.treeOrder;
    }
    return depthA < depthB;
}

void press(Engine& engine, SceneObject& object)
{
    if (auto* button = object.findComponent<Button>();
        button != nullptr && button->enabled && button->onPress.bound()) {
        engine.audio().play(button->sound);
        runGuarded(
            engine, [&] { return "UI press " + button->onPress.name + " on " + object.name(); },
            [&] { button->onPress.call(); });
    }
    // Looked up only after the button's callback has run, so a tap box which that callback
    // switched off is not pressed. With both enabled, one press sets off both.
    if (auto* tap = object.findComponent<TapCollider>(); tap != nullptr && tap->enabled) {
        engine.audio().play(tap->sound);
        // A tap hook may destroy components of this object: walk a snapshot.
        std::vector<Behaviour*> behaviours;
        for (const auto& c : object.components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(b);
        for (Behaviour* b : behaviours) engine.guarded(*b, "tap hook", [&] { b->onTap(); });
    }
}

}  // namespace

// Reads only the pointer's position, not wentDown: the caller decides when a press has happened,
// and each call presses again.
void dispatchTaps(Engine& engine)
{
    const Vec2 at = engine.pointer().position;
    std::optional<Target> best;
    float bestDepth = 0.0f;
    forEachTarget(engine, [&](const Target& t) {
        Vec2 quad[4];
        float depth = 0.0f;
        if (!corners(t, engine, quad, depth) || !inside(quad, at)) return;
        if (!best || inFront(t, depth, *best, bestDepth)) {
            best = t;
            bestDepth = depth;
        }
    });
    // Pressed after the walk, since callbacks may change the very tree being walked.
    if (best) press(engine, *best->object);
}

std::optional<Vec2> tapPointOf(Engine& engine, std::string_view name)
{
    std::optional<Vec2> point;
    tapPointsOf(engine, std::span(&name, 1), std::span(&point, 1));
    return point;
}

void tapPointsOf(Engine& engine, std::span<const std::string_view> names, std::span<std::optional<Vec2>> points)
{
    // Cleared first because a filled place means "already found" in the loop below; a point left
    // from an earlier call would block the search.
    std::fill(points.begin(), points.end(), std::nullopt);
    const std::span<SceneObject* const> named = engine.index().named(names);
    // The scene's own objects first, then those kept across loads, as a walk of the world meets
    // them: for each name, the first that can be tapped now.
    for (const bool kept : {false, true}) {
        for (SceneObject* object : named) {
            if (object->keptAcrossLoads() != kept || !object->isActive()) continue;
            for (std::size_t i = 0; i < names.size(); ++i) {
                // A name listed twice gets its point in both places, and an empty name stays
                // without one.
                if (points[i] || names[i].empty() || object->name() != names[i]) continue;
                const std::optional<Target> t = targetOf(*object, 0);
                Vec2 quad[4];
                float depth = 0.0f;
                // The mean of the corners: (100,200), (300,200), (300,260), (100,260) give
                // (200,230). Nothing checks whether another target covers that point, so a press
                // there can land on the one in front. When the projection fails, the place stays
                // empty for a later object of the same name.
                if (t && corners(*t, engine, quad, depth)) points[i] = (quad[0] + quad[1] + quad[2] + quad[3]) * 0.25f;
            }
        }
    }
}

}  // namespace escort
