#pragma once
// A designer's edits while the game plays. Each scene or template file saved under the assets
// folder is checked as `escort check` checks it; when the files are good the level loads again
// from them (the saved state stays as it is), and when one is bad the level plays on from the
// last good files and the check's message (file, object, field) stands until it is good again.
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/AssetWatch.h"

namespace escort {

class Engine;

class LiveEdits {
public:
    // `news`: a line for each reload and each bad file, as it happens; none when null.
    LiveEdits(Engine& engine, const std::filesystem::path& assets, std::ostream* news = nullptr);

    bool watching() const noexcept { return watch_.watching(); }

    // Between two frames: checks what was saved since the last call. True when the level was
    // just loaded again from the edited files.
    bool betweenFrames();

    // The check's messages for what is bad now, a line each, by file.
    std::vector<std::string> problems() const;
    std::uint64_t reloads() const noexcept { return reloads_; }

private:
    bool isAsset(const std::filesystem::path& file) const;
    bool concernsTheLevel(const std::filesystem::path& file) const;
    std::string shown(const std::filesystem::path& file) const;

    Engine& engine_;
    std::filesystem::path assets_;
    std::ostream* news_;
    AssetWatch watch_;
    std::map<std::filesystem::path, std::vector<std::string>> problems_;  // by file, as the check says
    std::uint64_t reloads_ = 0;
};

}  // namespace escort
