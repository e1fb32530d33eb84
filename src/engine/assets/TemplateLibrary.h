#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/SoundBook.h"
#include "engine/core/SceneObject.h"

namespace escort {

// Template objects by file, loaded once and shared by every scene load. Templates are never
// live: no hooks, no physics; the game only clones them. The sound recipes the files name are
// read here too, once.
class TemplateLibrary {
public:
    explicit TemplateLibrary(std::filesystem::path assets) : assets_(std::move(assets)), sounds_(assets_ / "sounds") { }

    // `file` is relative to the assets folder ("templates/coin.json"). Throws LoadError.
    const SceneObject& get(const std::string& file);
    const std::filesystem::path& assets() const noexcept { return assets_; }
    std::size_t size() const noexcept { return loaded_.size(); }
    SoundBook& sounds() noexcept { return sounds_; }

    // A path inside the assets folder; anything that would leave it is refused.
    std::filesystem::path resolve(const std::string& file) const;

private:
    std::filesystem::path assets_;
    SoundBook sounds_;
    std::map<std::string, std::unique_ptr<SceneObject>, std::less<>> loaded_;
    std::set<std::string, std::less<>> loading_;
};

}  // namespace escort
