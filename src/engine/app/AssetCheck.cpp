#include "engine/app/AssetCheck.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/assets/SceneLoader.h"
#include "engine/assets/TemplateLibrary.h"
#include "engine/audio/SoundCheck.h"
#include "engine/render/BakedFont.h"
#include "engine/render/LabelFit.h"

namespace escort {

namespace fs = std::filesystem;

namespace {

// Scenes list their "objects"; a template file is one object. Under scenes/ everything is a
// scene, so that a scene that lost its list is reported as one.
bool isScene(const fs::path& file, const fs::path& assets)
{
    std::error_code ec;
    const fs::path relative = fs::relative(fs::absolute(file), fs::absolute(assets), ec);
    if (!ec && !relative.empty() && *relative.begin() == "scenes") return true;
    std::ifstream in(file);
    const auto json = nlohmann::json::parse(in, nullptr, false);
    return json.is_discarded() || (json.is_object() && json.contains("objects"));
}

// A sound recipe is a file of a folder named sounds/; its name is the file's.
bool isSoundRecipe(const fs::path& file)
{
    return file.parent_path().filename() == "sounds";
}

// Reads the recipe, makes it and measures it: "effect, 0.18 s, loudest -19.2 dB, peak -9.5 dB". The music
// it is measured against is the loudest loop of its own folder, found once per folder.
std::string checkSound(const fs::path& file, std::map<fs::path, std::optional<float>>& musicByFolder)
{
    const fs::path folder = file.parent_path();
    SoundBook book(folder);
    const std::string name = file.stem().string();
    const SoundRecipe& recipe = book.get(name);
    const SoundMeasure measure = measureSound(recipe);
    if (!musicByFolder.contains(folder)) {
        SoundBook all(folder);
        musicByFolder[folder] = loudestMusic(all);
    }
    if (const auto problem = loudnessProblem(recipe, measure, musicByFolder[folder]))
        throw LoadError(SoundBook::displayName(name), "", problem->field(), problem->reason());
    char text[128];
    std::snprintf(text, sizeof text, "%s, %.2f s, loudest %.1f dB, peak %.1f dB", recipe.loop ? "loop" : "effect",
        double(measure.seconds), double(measure.loudest), double(measure.peak));
    return text;
}

}  // namespace

int checkAssets(const std::vector<fs::path>& paths, const fs::path& assets, std::ostream& out, std::ostream& errors)
{
    std::vector<fs::path> files;
    for (const fs::path& p : paths) {
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            for (const auto& entry : fs::recursive_directory_iterator(p))
                if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
        } else {
            files.push_back(p);
        }
    }
    std::sort(files.begin(), files.end());
    int failed = 0;
    // The labels' letters as the game sets them, to measure each label's own text against its box.
    std::optional<render::GlyphSet> glyphs;
    render::AtlasBuilder letters;
    try {
        const auto cache = render::defaultCacheFolder();
        glyphs.emplace(render::defaultFontPath, letters, cache ? *cache / "ui-font.bin" : fs::path());
    } catch (const render::FontError& e) {
        ++failed;
        errors << "error  the labels cannot be measured: " << e.what() << "\n";
    }
    std::map<fs::path, std::optional<float>> musicByFolder;
    for (const fs::path& file : files) {
        // A fresh library for each file, so that each file's own errors are reported as its own.
        TemplateLibrary templates(assets);
        try {
            if (!fs::exists(file)) throw LoadError(file.string(), "", "", "no such file");
            // A device or a pipe is never read: it could give bytes without end, or none ever.
            if (!fs::is_regular_file(file))
                throw LoadError(file.string(), "", "", "not a regular file (a scene or template is a file of JSON)");
            if (isSoundRecipe(file)) {
                const std::string measured = checkSound(file, musicByFolder);
                out << "ok     " << file.string() << ": " << measured << "\n";
                continue;
            }
            std::vector<std::unique_ptr<SceneObject>> roots;
            if (isScene(file, assets))
                roots = std::move(loadSceneFile(file, templates).roots);
            else
                roots.push_back(loadTemplateFile(file, templates));
            std::vector<render::LabelTooBig> tooBig;
            for (const auto& root : roots) {
                if (!glyphs) break;
                auto found = render::labelsTooBigForTheirBox(*root, *glyphs);
                tooBig.insert(tooBig.end(), found.begin(), found.end());
            }
            if (!tooBig.empty()) {
                ++failed;
                for (const auto& label : tooBig)
                    errors << "error  "
                           << LoadError(file.string(), label.objectPath, "TextLabel.box", label.what).what() << "\n";
                continue;
            }
            out << "ok     " << file.string() << "\n";
        } catch (const LoadError& e) {
            ++failed;
            errors << "error  " << e.what() << "\n";
        }
    }
    out << files.size() - failed << " of " << files.size() << " files load cleanly\n";
    return failed;
}

}  // namespace escort
