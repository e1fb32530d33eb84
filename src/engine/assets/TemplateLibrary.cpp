/*
 * Loads a template tree on first request and hands out the same one afterwards, refusing paths
 * that lead out of the assets folder and templates that need themselves.
 */
#include "engine/assets/TemplateLibrary.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/SceneTree.h"

namespace escort {

namespace fs = std::filesystem;

fs::path TemplateLibrary::resolve(const std::string& file) const
{
    const fs::path relative = fs::path(file).lexically_normal();
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..")
        throw LoadError(file, "", "", "a template is named by its path inside the assets folder");
    return assets_ / relative;
}

const SceneObject& TemplateLibrary::get(const std::string& file)
{
    if (const auto it = loaded_.find(file); it != loaded_.end()) return *it->second;
    if (loading_.count(file) != 0) throw LoadError(file, "", "", "this template contains itself");
    loading_.insert(file);
    std::unique_ptr<SceneObject> root;
    try {
        // Nested templates call get again from here, which is how loading_ meets a cycle.
        root = loadTemplateFile(resolve(file), *this);
    } catch (...) {
        // Otherwise a later try would be reported as a cycle.
        loading_.erase(file);
        throw;
    }
    loading_.erase(file);
    visitTree(*root, Walk::Everything, [](SceneObject& o) { o.isTemplate_ = true; });
    return *(loaded_[file] = std::move(root));
}

}  // namespace escort
