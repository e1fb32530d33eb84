/*
 * Reads sound recipes from JSON files on first request and keeps them for later ones. A lookup
 * goes through the name map to an index into the recipe list; a miss in get() reads the file and
 * appends to both. readAll() sends the folder's names through get(), so recipes already read keep
 * their index.
 */
#include "engine/audio/SoundBook.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/assets/JsonReader.h"
#include "engine/audio/SoundName.h"

namespace escort {

namespace fs = std::filesystem;

std::string SoundBook::displayName(std::string_view name)
{
    return "sounds/" + std::string(name) + ".json";
}

const SoundRecipe* SoundBook::find(std::string_view name) const noexcept
{
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : recipes_[it->second].get();
}

const SoundRecipe& SoundBook::get(std::string_view name)
{
    if (const SoundRecipe* known = find(name)) return *known;
    const std::string file = displayName(name);
    // Checked before the path is built, so a name with a slash or a dot never gets as far as
    // opening a file.
    if (!isSoundName(std::string(name))) throw LoadError(file, "", "", "a sound is named by its file: a-z, 0-9 and _");
    std::ifstream in(folder_ / (std::string(name) + ".json"));
    if (!in) throw LoadError(file, "", "", "no such sound recipe");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const nlohmann::json json = parseJsonOrDiscard(text);
    if (json.is_discarded()) throw LoadError(file, "", "", "not valid JSON");
    auto recipe = std::make_unique<SoundRecipe>();
    try {
        *recipe = readSoundRecipe(json, std::string(name));
    } catch (const RecipeError& e) {
        throw LoadError(file, "", e.field(), e.reason());
    }
    // Taken before the push, the size is the slot the recipe is about to fill. A failed read
    // throws before this point, so it uses up no index and the next get() tries the file again.
    recipe->index = recipes_.size();
    byName_.emplace(std::string(name), recipe->index);
    recipes_.push_back(std::move(recipe));
    return *recipes_.back();
}

std::vector<LoadError> SoundBook::readAll()
{
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields no names instead of throwing.
    for (const auto& entry : fs::directory_iterator(folder_, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    // In name order, so that the indexes do not hang on the order of the folder's listing.
    std::sort(names.begin(), names.end());
    std::vector<LoadError> errors;
    for (const std::string& name : names) {
        try {
            get(name);
        } catch (const LoadError& e) {
            // One bad file does not stop the rest: in a new book, a, b and c with b broken give a
            // index 0, c index 1 and one error.
            errors.push_back(e);
        }
    }
    return errors;
}

bool isSoundName(const std::string& name) noexcept
{
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

}  // namespace escort
