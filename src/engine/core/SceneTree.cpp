/*
 * Resolves slash-separated paths by taking one name at a time, from a starting object or a list of
 * roots.
 */
#include "engine/core/SceneTree.h"

namespace escort {

namespace {

// Steps down from `at` by each part of `path` in turn.
SceneObject* stepDown(SceneObject* at, std::string_view path)
{
    while (at != nullptr && !path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Where siblings share a name the first is taken, with no return to the others.
        // "Body//Gun" skips its empty part and finds the same object as "Body/Gun".
        if (!part.empty() && part != ".") at = at->findChild(part);
    }
    return at;
}

}  // namespace

SceneObject* findPath(SceneObject& from, std::string_view path)
{
    return stepDown(&from, path);
}

SceneObject* findPath(Roots roots, std::string_view path)
{
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // With no rest, the root itself is the result. The first part is compared as it stands, so
    // "/Hero" looks for a root with an empty name.
    for (const auto& root : roots)
        if (root->name() == first)
            if (SceneObject* found = stepDown(root.get(), rest)) return found;
    return nullptr;
}

}  // namespace escort
