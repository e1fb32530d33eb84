/*
 * Keeps two lists filled by registration calls, the level types and other parts' saved-state keys,
 * and answers lookups over them. Registration keeps the level types sorted and unique by scene, so
 * the lookups simply walk from the front. A pointer to an entry holds only until the next
 * registration, which may move the entries.
 */
#include "levels/LevelType.h"

#include <algorithm>

#include "results/SavedKeys.h"

namespace escort {

namespace {

std::vector<LevelType>& table()
{
    // Built on the first call, so a registration made while another file starts finds it ready.
    static std::vector<LevelType> types;
    return types;
}

std::vector<std::string_view>& otherKeys()
{
    static std::vector<std::string_view> keys;
    return keys;
}

}  // namespace

bool registerLevelType(LevelType type)
{
    std::vector<LevelType>& types = table();
    std::erase_if(types, [&](const LevelType& t) { return t.scene == type.scene; });
    types.push_back(std::move(type));
    // Registrations come in whatever order the program's files start in; the order is theirs.
    std::stable_sort(types.begin(), types.end(), [](const LevelType& a, const LevelType& b) {
        return a.order != b.order ? a.order < b.order : a.scene < b.scene;
    });
    return true;
}

const std::vector<LevelType>& levelTypes()
{
    return table();
}

const LevelType* levelTypeOf(std::string_view scene)
{
    for (const LevelType& type : table())
        if (type.scene == scene) return &type;
    return nullptr;
}

const LevelType* levelTypeOnScreen(const Engine& engine)
{
    for (const LevelType& type : table())
        if (type.onScreen != nullptr && type.onScreen(engine)) return &type;
    return nullptr;
}

std::string levelScenesInWords()
{
    std::string words;
    const std::vector<LevelType>& types = table();
    for (std::size_t i = 0; i < types.size(); ++i) {
        // With three scenes a, b and c, i = 1 adds a comma and i = 2, the last, adds the word: "a,
        // b or c".
        if (i > 0) words += i + 1 == types.size() ? " or " : ", ";
        words += types[i].scene;
    }
    return words;
}

bool registerSavedKeys(std::vector<std::string_view> keys)
{
    std::vector<std::string_view>& others = otherKeys();
    others.insert(others.end(), keys.begin(), keys.end());
    return true;
}

std::vector<std::string_view> savedKeys()
{
    std::vector<std::string_view> keys(kSharedKeys.begin(), kSharedKeys.end());
    const auto add = [&](std::string_view key) {
        // A key listed twice keeps its first place, so a shared key stays ahead even when a level
        // type names it again.
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    };
    for (const std::string_view key : otherKeys()) add(key);
    for (const LevelType& type : table())
        for (const std::string_view key : type.savedKeys) add(key);
    return keys;
}

}  // namespace escort
