/*
 * Makes scene files for the benches by editing the game's own JSON in memory and writing the
 * result to the bench output folder, so the game's files stay as they are. composeScene applies
 * the edits a bench scene lists, in a fixed order: roots out, children replaced, objects added.
 * domeWithTowersBeside works its additions out from a count instead. Both return the path of the
 * file written, which a later call with the same name or count overwrites.
 */
#include "BenchScenes.h"

#include <fstream>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/app/AssetsFolder.h"
#include "engine/app/HeadlessRun.h"

namespace escort::bench {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

Json readJson(const fs::path& file)
{
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    try {
        return Json::parse(in);
    } catch (const Json::parse_error& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

// The object at a path of names ("Layouts/Layout1") among the scene's objects.
Json& objectAt(Json& scene, std::string_view path, const std::string& where)
{
    // Walks one name per turn: "Layouts/Layout1" first finds Layouts among the roots, then Layout1
    // among its children. A missing "objects" or "children" becomes null here, which has nothing
    // to loop over, so the walk ends in the "no object" error.
    Json* list = &scene["objects"];
    Json* found = nullptr;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string name(path.substr(0, slash));
        found = nullptr;
        // The loop has no break, so of siblings with the same name the last one is taken.
        for (Json& object : *list)
            if (object.value("name", "") == name) found = &object;
        if (found == nullptr) throw std::runtime_error(where + ": no object \"" + name + "\" in the base scene");
        list = &(*found)["children"];
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    if (found == nullptr) throw std::runtime_error(where + ": an empty object path");
    return *found;
}

}  // namespace

fs::path gameScene(const std::string& name)
{
    return gameAssetsFolder() / "scenes" / (name + ".json");
}

fs::path composeScene(const std::string& name)
{
    const fs::path source = fs::path(ESCORT_BENCH_SCENES) / (name + ".json");
    const std::string where = source.string();
    const Json change = readJson(source);
    Json scene = readJson(gameAssetsFolder() / change.at("base").get<std::string>());

    const Json none = Json::array();
    const auto part = [&](const char* key) -> const Json& { return change.contains(key) ? change.at(key) : none; };
    for (const Json& root : part("remove")) {
        Json& objects = scene["objects"];
        // One entry takes out every root of that name. The size from before shows whether there
        // was one, so listing a name twice throws at the second.
        const auto before = objects.size();
        for (auto it = objects.begin(); it != objects.end();)
            it = it->value("name", "") == root.get<std::string>() ? objects.erase(it) : it + 1;
        if (objects.size() == before)
            throw std::runtime_error(where + ": no root \"" + root.get<std::string>() + "\" to remove");
    }
    // Runs after the removals and before the additions: a path cannot lead into a removed root or
    // an added object.
    for (const auto& [path, children] : part("children").items()) objectAt(scene, path, where)["children"] = children;
    for (const Json& object : part("add")) scene["objects"].push_back(object);

    const fs::path out = fs::path(ESCORT_BENCH_OUT) / (name + ".json");
    fs::create_directories(out.parent_path());
    std::ofstream file(out);
    file << scene.dump(1) << "\n";
    if (!file) throw std::runtime_error("cannot write " + out.string());
    return out;
}

fs::path domeWithTowersBeside(int towers)
{
    Json scene = readJson(gameScene("dome"));
    for (int t = 0; t < towers; ++t) {
        // Tower 11 gets column 3 and row 1: an odd column is on the negative side, 3 / 2 = 1 step
        // out, so x is -26 and z is -48. Even columns mirror it at positive x.
        const int column = t % 8;  // four on each side
        const int row = t / 8;
        const float x = (column % 2 == 0 ? 1.0f : -1.0f) * (20.0f + 6.0f * float(column / 2));
        scene["objects"].push_back(
            {{"template", "templates/dome/tower.json"}, {"position", {x, -21.83f, -60.0f + 12.0f * float(row)}}});
    }
    const fs::path out = fs::path(ESCORT_BENCH_OUT) / ("dome_towers_beside_" + std::to_string(towers) + ".json");
    fs::create_directories(out.parent_path());
    std::ofstream file(out);
    file << scene.dump(1) << "\n";
    if (!file) throw std::runtime_error("cannot write " + out.string());
    return out;
}

}  // namespace escort::bench
