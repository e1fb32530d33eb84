/*
 * Turns saved asset files into a checked reload of the running level. betweenFrames takes the
 * watcher's files, checks them together with those still bad, and updates problems_, which keeps
 * an entry just for files whose last check or load failed. The level loads again only when a file
 * that concerns it was checked and none of those is bad. Paths are put in canonical form so that
 * the watcher's, the map's and the engine's can be compared.
 */
#include "engine/app/LiveEdits.h"

#include <algorithm>
#include <sstream>

#include "engine/Engine.h"
#include "engine/app/AssetCheck.h"
#include "engine/assets/LoadError.h"

namespace escort {

namespace fs = std::filesystem;

namespace {

fs::path canonicalOr(const fs::path& file)
{
    std::error_code ec;
    const fs::path path = fs::weakly_canonical(file, ec);
    return ec ? file : path;
}

// The check's error lines, without their "error" column.
std::vector<std::string> checkOne(const fs::path& file, const fs::path& assets)
{
    std::ostringstream out, errors;
    checkAssets({file}, assets, out, errors);
    std::vector<std::string> lines;
    std::istringstream in(errors.str());
    for (std::string line; std::getline(in, line);) {
        // Drops the word and the spaces after it; a line with nothing more is erased whole and
        // then skipped.
        if (line.rfind("error", 0) == 0) line.erase(0, line.find_first_not_of(' ', 5));
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

}  // namespace

LiveEdits::LiveEdits(Engine& engine, const fs::path& assets, std::ostream* news)
    : engine_(engine), assets_(canonicalOr(assets)), news_(news), watch_(assets_)
{
}

bool LiveEdits::isAsset(const fs::path& file) const
{
    if (file.extension() != ".json") return false;
    const fs::path relative = file.lexically_relative(assets_);
    return !relative.empty() && (*relative.begin() == "scenes" || *relative.begin() == "templates");
}

bool LiveEdits::concernsTheLevel(const fs::path& file) const
{
    const fs::path relative = file.lexically_relative(assets_);
    // Any template counts, whether or not the scene uses it, while of the scenes just the one
    // being played does.
    return file == canonicalOr(engine_.sceneFile()) || (!relative.empty() && *relative.begin() == "templates");
}

std::string LiveEdits::shown(const fs::path& file) const
{
    return file.lexically_relative(assets_).generic_string();
}

bool LiveEdits::betweenFrames()
{
    std::vector<fs::path> saved;
    for (const fs::path& file : watch_.saved())
        if (isAsset(file)) saved.push_back(canonicalOr(file));
    if (saved.empty()) return false;

    // The saved files, and those bad before: a template mended mends the scene that uses it.
    std::vector<fs::path> toCheck = saved;
    for (const auto& [file, lines] : problems_) toCheck.push_back(file);
    // Sorting brings equal paths together for unique, so a file both saved now and bad before is
    // checked once.
    std::sort(toCheck.begin(), toCheck.end());
    toCheck.erase(std::unique(toCheck.begin(), toCheck.end()), toCheck.end());
    bool levelTouched = false, levelBad = false;
    for (const fs::path& file : toCheck) {
        const std::vector<std::string> lines = checkOne(file, assets_);
        const bool wasBad = problems_.contains(file);
        if (lines.empty()) {
            problems_.erase(file);
            if (wasBad && news_ != nullptr) *news_ << "escort: " << shown(file) << " is good again\n";
        } else {
            // A file new to the map gets an empty entry here, which differs from its messages, so
            // they are told; the same messages found again are not repeated.
            if (news_ != nullptr && problems_[file] != lines)
                for (const std::string& line : lines) *news_ << "escort: " << line << "\n";
            problems_[file] = lines;
        }
        if (concernsTheLevel(file)) {
            levelTouched = true;
            levelBad = levelBad || !lines.empty();
        }
    }
    if (!levelTouched) return false;
    if (levelBad) {
        if (news_ != nullptr) *news_ << "escort: the level plays on from the last good files\n";
        return false;
    }
    try {
        engine_.reloadSceneFromEditedFiles();
    } catch (const LoadError& e) {
        // The files passed the check but failed to load. Kept under the scene's path, the failure
        // has the scene checked again at the next save of an asset, which lets the load be tried
        // again.
        const fs::path scene = canonicalOr(engine_.sceneFile());
        problems_[scene] = {e.what()};
        if (news_ != nullptr)
            *news_ << "escort: " << e.what() << "\nescort: the level plays on from the last good files\n";
        return false;
    }
    ++reloads_;
    if (news_ != nullptr) *news_ << "escort: the level loads again from the edited files\n";
    return true;
}

std::vector<std::string> LiveEdits::problems() const
{
    std::vector<std::string> lines;
    for (const auto& [file, messages] : problems_) lines.insert(lines.end(), messages.begin(), messages.end());
    return lines;
}

}  // namespace escort
