#pragma once
// The objects of a few names or tags, and the components of a few types, that a caller looks for
// frame after frame in scenes of thousands of objects: kept as objects and components join the
// world and leave it, and as names and tags change, so that a look costs what it finds rather than
// what the scene holds. A list holds everything of its kind that the world holds, switched on or
// off, in the order a walk of the world meets them (SceneTree.h: the scene, then what is kept
// across loads; an object's components in its order); passing over what is off is the caller's.
// A list lasts as long as the engine, and a span of it until the world next changes.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace escort {

class Component;
class World;
class SceneObject;
struct TypeInfo;

class ObjectIndex {
public:
    explicit ObjectIndex(const World& world) : world_(world) { }
    ObjectIndex(const ObjectIndex&) = delete;
    ObjectIndex& operator=(const ObjectIndex&) = delete;

    // The objects with any one of these names (or tags). Each set of names is a list of its own.
    std::span<SceneObject* const> named(std::span<const std::string_view> names);
    std::span<SceneObject* const> named(std::string_view name) { return named(std::span(&name, 1)); }
    std::span<SceneObject* const> tagged(std::string_view tag);
    // The components of this type, subclasses not included.
    std::span<Component* const> ofType(const TypeInfo& type);

    // Told by the engine. Room for the lists to double is taken as a scene loads, not in the
    // frames of play that clone.
    void makeRoom();
    void joined(SceneObject& object);
    void left(SceneObject& object);
    void renamed(SceneObject& object, std::string_view before);
    void retagged(SceneObject& object, std::string_view before);
    void joined(Component& component);
    void left(Component& component);
    // A root has moved to the objects kept across loads: what is under it now comes last.
    void rootKept();

private:
    enum class By { Name, Tag };
    struct Words {
        By by = By::Name;
        std::vector<std::string> words;
        std::vector<SceneObject*> objects;
        bool has(std::string_view word) const;
    };
    struct Types {
        const TypeInfo* type = nullptr;
        std::vector<Component*> components;
    };

    Words& words(By by, std::span<const std::string_view> words);
    // Lengths of the words looked for, one bit each: most objects are passed over on that alone.
    static std::uint64_t lengthBit(std::string_view word);
    // Whether a walk of the world meets `a` before `b`.
    bool walksBefore(const SceneObject& a, const SceneObject& b) const;
    bool walksBefore(const Component& a, const Component& b) const;
    template <class T> void insert(std::vector<T*>& list, T& item) const;
    void file(SceneObject& object, By by, std::string_view word);
    void unfile(SceneObject& object, By by, std::string_view word);

    const World& world_;
    std::vector<std::unique_ptr<Words>> words_;
    std::vector<std::unique_ptr<Types>> types_;
    std::uint64_t nameLengths_ = 0;
    std::uint64_t tagLengths_ = 0;
};

}  // namespace escort
