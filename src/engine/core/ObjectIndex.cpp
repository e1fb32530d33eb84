#include "engine/core/ObjectIndex.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneTree.h"

namespace escort {

namespace {

// Most recently joined last, and those are the likeliest to go first (a shot, a pickup).
template <class T> void eraseLast(std::vector<T*>& list, const T* item)
{
    const auto it = std::find(list.rbegin(), list.rend(), item);
    if (it != list.rend()) list.erase(std::next(it).base());
}

}  // namespace

bool ObjectIndex::Words::has(std::string_view word) const
{
    return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return w == word; });
}

std::uint64_t ObjectIndex::lengthBit(std::string_view word)
{
    // One bit for every long word: those are always looked at.
    constexpr std::size_t kLong = 63;
    return std::uint64_t{1} << std::min(word.size(), kLong);
}

ObjectIndex::Words& ObjectIndex::words(By by, std::span<const std::string_view> sought)
{
    for (const auto& w : words_)
        if (w->by == by && std::equal(w->words.begin(), w->words.end(), sought.begin(), sought.end())) return *w;
    auto made = std::make_unique<Words>();
    made->by = by;
    for (const std::string_view word : sought) {
        made->words.emplace_back(word);
        (by == By::Name ? nameLengths_ : tagLengths_) |= lengthBit(word);
    }
    // What the world holds already, in scene order; what joins later is filed as it joins.
    visitWorld(engine_, Walk::Everything, [&](SceneObject& object) {
        if (made->has(by == By::Name ? object.name() : object.tag())) made->objects.push_back(&object);
    });
    words_.push_back(std::move(made));
    return *words_.back();
}

std::span<SceneObject* const> ObjectIndex::named(std::span<const std::string_view> names)
{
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
    visitWorld(engine_, Walk::Everything, [&](SceneObject& object) {
        for (const auto& c : object.components())
            if (&c->type() == &type) made->components.push_back(c.get());
    });
    types_.push_back(std::move(made));
    return types_.back()->components;
}

void ObjectIndex::makeRoom()
{
    constexpr std::size_t kLeast = 16;
    for (const auto& w : words_) w->objects.reserve(std::max(kLeast, 2 * w->objects.size()));
    for (const auto& t : types_) t->components.reserve(std::max(kLeast, 2 * t->components.size()));
}

void ObjectIndex::file(SceneObject& object, By by, std::string_view word)
{
    if (((by == By::Name ? nameLengths_ : tagLengths_) & lengthBit(word)) == 0) return;
    for (const auto& w : words_)
        if (w->by == by && w->has(word)) w->objects.push_back(&object);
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
    unfile(object, By::Name, object.name());
    unfile(object, By::Tag, object.tag());
}

void ObjectIndex::renamed(SceneObject& object, std::string_view before)
{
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
        if (t->type == &component.type()) t->components.push_back(&component);
}

void ObjectIndex::left(Component& component)
{
    for (const auto& t : types_)
        if (t->type == &component.type()) eraseLast(t->components, &component);
}

}  // namespace escort
