/*
 * Answers which objects bear given names or a tag, and which components are of a type, without
 * walking the world at each call. The first question of a kind walks the whole world once and
 * keeps the result as a list. From then on, objects and components that join or leave, and names
 * or tags that change, update the lists already made. Each list stays in the order a walk would
 * meet its entries, which lets a newcomer be placed by binary search. Keeping a root across loads
 * changes that order, so the lists are then sorted again.
 */
#include "engine/core/ObjectIndex.h"

#include <algorithm>

#include "engine/core/SceneTree.h"
#include "engine/core/World.h"

namespace escort {

namespace {

// Most recently joined last, and those are the likeliest to go first (a shot, a pickup).
template <class T> void eraseLast(std::vector<T*>& list, const T* item)
{
    const auto it = std::find(list.rbegin(), list.rend(), item);
    // A reverse iterator's base is one past the element it names, hence the extra step: for index
    // 1 of 3, it.base() is index 2 and next(it).base() is index 1. An item not in the list changes
    // nothing.
    if (it != list.rend()) list.erase(std::next(it).base());
}

// Where a root stands in a walk of the world: the scene's roots, then the kept ones. Clones come
// last among the scene's, so they are looked for from the end.
std::size_t walkPlaceOf(const World& world, const SceneObject& root)
{
    const auto placeIn = [&](Roots roots) -> std::ptrdiff_t {
        for (std::size_t i = roots.size(); i-- > 0;)
            if (roots[i].get() == &root) return std::ptrdiff_t(i);
        return -1;
    };
    if (const std::ptrdiff_t i = placeIn(world.roots()); i >= 0) return std::size_t(i);
    const std::ptrdiff_t kept = placeIn(world.keptAcrossLoads());
    // Kept roots count on from the scene's: with 3 scene roots, the kept root at index 1 stands at
    // 4. A root in neither list gets the place of the first kept one.
    return world.roots().size() + std::size_t(std::max<std::ptrdiff_t>(kept, 0));
}

std::size_t childPlaceOf(const SceneObject& parent, const SceneObject& child)
{
    const auto children = parent.children();
    for (std::size_t i = children.size(); i-- > 0;)
        if (children[i].get() == &child) return i;
    return 0;
}

}  // namespace

// Decides at the first level, from the root down, where the two lines part. The two ancestors
// there share a parent, so their places among its children settle it. An object compared with
// itself gives false.
bool ObjectIndex::walksBefore(const SceneObject& a, const SceneObject& b) const
{
    // Each one's line of ancestors from its root down. Trees this deep are not made: two objects
    // further down than that are ordered by their ancestors at that depth.
    static constexpr std::size_t kDeepest = 32;
    const SceneObject* lineA[kDeepest];
    const SceneObject* lineB[kDeepest];
    const auto lineOf = [](const SceneObject& o, const SceneObject*(&line)[kDeepest]) {
        std::size_t depth = 0;
        for (const SceneObject* p = &o; p != nullptr; p = p->parent()) ++depth;
        const std::size_t kept = std::min(depth, kDeepest);
        // Filled from the object up, with the root at 0: depth 3 writes slots 2, 1, 0. At depth 34
        // the steps for 33 and 32 write nothing, which leaves the 32 nearest the root.
        std::size_t i = depth;
        for (const SceneObject* p = &o; p != nullptr; p = p->parent())
            if (--i < kept) line[i] = p;
        return kept;
    };
    const std::size_t depthA = lineOf(a, lineA);
    const std::size_t depthB = lineOf(b, lineB);
    if (lineA[0] != lineB[0]) return walkPlaceOf(world_, *lineA[0]) < walkPlaceOf(world_, *lineB[0]);
    for (std::size_t level = 1; level < std::min(depthA, depthB); ++level)
        if (lineA[level] != lineB[level])
            return childPlaceOf(*lineA[level - 1], *lineA[level]) < childPlaceOf(*lineA[level - 1], *lineB[level]);
    return depthA < depthB;  // an object before what is under it
}

bool ObjectIndex::walksBefore(const Component& a, const Component& b) const
{
    if (&a.object() != &b.object()) return walksBefore(a.object(), b.object());
    for (const auto& c : a.object().components()) {
        if (c.get() == &a) return true;
        if (c.get() == &b) return false;
    }
    return false;
}

// What joins goes in its place in the walk: most often the end, a clone at the root.
template <class T> void ObjectIndex::insert(std::vector<T*>& list, T& item) const
{
    // The item must already hang in the world, under its parent or among the roots, since its
    // place is looked up there.
    if (list.empty() || walksBefore(*list.back(), item)) {
        list.push_back(&item);
        return;
    }
    const auto at =
        std::upper_bound(list.begin(), list.end(), &item, [&](const T* x, const T* y) { return walksBefore(*x, *y); });
    list.insert(at, &item);
}

void ObjectIndex::rootKept()
{
    const auto objects = [&](const SceneObject* x, const SceneObject* y) { return walksBefore(*x, *y); };
    const auto components = [&](const Component* x, const Component* y) { return walksBefore(*x, *y); };
    // The comparison reads the root lists as they stand now, so the root has to be in its new list
    // before this runs.
    for (const auto& w : words_) std::stable_sort(w->objects.begin(), w->objects.end(), objects);
    for (const auto& t : types_) std::stable_sort(t->components.begin(), t->components.end(), components);
}

bool ObjectIndex::Words::has(std::string_view word) const
{
    return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return w == word; });
}

std::uint64_t ObjectIndex::lengthBit(std::string_view word)
{
    // One bit for every long word: those are always looked at.
    constexpr std::size_t kLong = 63;
    // "Hero" has 4 letters and gives bit 4, value 16; lengths 63 and 200 both give bit 63. Without
    // the cap, a shift by 64 or more would be undefined.
    return std::uint64_t{1} << std::min(word.size(), kLong);
}

ObjectIndex::Words& ObjectIndex::words(By by, std::span<const std::string_view> sought)
{
    // The same words in another order do not match and get a list of their own.
    for (const auto& w : words_)
        if (w->by == by && std::equal(w->words.begin(), w->words.end(), sought.begin(), sought.end())) return *w;
    auto made = std::make_unique<Words>();
    made->by = by;
    for (const std::string_view word : sought) {
        made->words.emplace_back(word);
        (by == By::Name ? nameLengths_ : tagLengths_) |= lengthBit(word);
    }
    // What the world holds already, in scene order; what joins later is filed as it joins.
    visitWorld(world_, Walk::Everything, [&](SceneObject& object) {
        if (made->has(by == By::Name ? object.name() : object.tag())) made->objects.push_back(&object);
    });
    words_.push_back(std::move(made));
    return *words_.back();
}

std::span<SceneObject* const> ObjectIndex::named(std::span<const std::string_view> names)
{
    // The span looks into the list itself: a later join can move its storage and a leave shifts
    // its entries, so do not hold it across either.
    return words(By::Name, names).objects;
}

std::span<SceneObject* const> ObjectIndex::tagged(std::string_view tag)
{
    return words(By::Tag, std::span(&tag, 1)).objects;
}

std::span<Component* const> ObjectIndex::ofType(const TypeInfo& type)
{
    for (const auto& t : types_)
        if (t->type == &type) return t->components;
    auto made = std::make_unique<Types>();
    made->type = &type;
    visitWorld(world_, Walk::Everything, [&](SceneObject& object) {
        for (const auto& c : object.components())
            if (&c->type() == &type) made->components.push_back(c.get());
    });
    types_.push_back(std::move(made));
    return types_.back()->components;
}

void ObjectIndex::makeRoom()
{
    constexpr std::size_t kLeast = 16;
    // Room for 16 when there are 5 entries, for 40 when there are 20.
    for (const auto& w : words_) w->objects.reserve(std::max(kLeast, 2 * w->objects.size()));
    for (const auto& t : types_) t->components.reserve(std::max(kLeast, 2 * t->components.size()));
}

void ObjectIndex::file(SceneObject& object, By by, std::string_view word)
{
    // A clear bit proves that no list was made for a word of this length. A set bit proves
    // nothing, so the words are then compared in full.
    if (((by == By::Name ? nameLengths_ : tagLengths_) & lengthBit(word)) == 0) return;
    for (const auto& w : words_)
        if (w->by == by && w->has(word)) insert(w->objects, object);
}

void ObjectIndex::unfile(SceneObject& object, By by, std::string_view word)
{
    if (((by == By::Name ? nameLengths_ : tagLengths_) & lengthBit(word)) == 0) return;
    for (const auto& w : words_)
        if (w->by == by && w->has(word)) eraseLast(w->objects, &object);
}

void ObjectIndex::joined(SceneObject& object)
{
    file(object, By::Name, object.name());
    file(object, By::Tag, object.tag());
}

void ObjectIndex::left(SceneObject& object)
{
    // These must be the words the object was filed under. A name changed without a call to renamed
    // would leave its pointer in the old list.
    unfile(object, By::Name, object.name());
    unfile(object, By::Tag, object.tag());
}

void ObjectIndex::renamed(SceneObject& object, std::string_view before)
{
    // The object already bears its new name here, so the old one has to come from the caller.
    unfile(object, By::Name, before);
    file(object, By::Name, object.name());
}

void ObjectIndex::retagged(SceneObject& object, std::string_view before)
{
    unfile(object, By::Tag, before);
    file(object, By::Tag, object.tag());
}

void ObjectIndex::joined(Component& component)
{
    for (const auto& t : types_)
        if (t->type == &component.type()) insert(t->components, component);
}

void ObjectIndex::left(Component& component)
{
    // Found by address, not by place in the walk, so the component may already be out of its
    // object's list.
    for (const auto& t : types_)
        if (t->type == &component.type()) eraseLast(t->components, &component);
}

}  // namespace escort
