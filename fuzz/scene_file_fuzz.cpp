// libFuzzer target: any bytes as a scene file and as a template file. A rejected file must be
// a LoadError whose message starts with the file's name; nothing may crash, hang or leak. Bytes
// the quick JSON reader takes must be JSON to nlohmann too, with the very same value.
// `make fuzz` runs it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/assets/JsonReader.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TemplateLibrary.h"

namespace {

constexpr std::string_view kName = "fuzz.json";

void checkRefusal(const escort::LoadError& e)
{
    const std::string_view message = e.what();
    if (e.file() != kName || message.substr(0, kName.size() + 2) != std::string(kName) + ": ") __builtin_trap();
    if (message.size() <= kName.size() + 2) __builtin_trap();
}

// Equal values of equal types all the way down: nlohmann's == takes 1, 1u and 1.0 as one.
bool sameJson(const nlohmann::json& a, const nlohmann::json& b)
{
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (!a.is_structured()) return a == b;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (a.is_object() && i.key() != j.key()) return false;
        if (!sameJson(*i, *j)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto quick = escort::readPlainJson(text)) {
        const auto json = nlohmann::json::parse(text, nullptr, false);
        if (json.is_discarded() || !sameJson(*quick, json)) __builtin_trap();
    }
    escort::TemplateLibrary templates(ESCORT_SOURCE_ASSETS);
    try {
        escort::loadSceneText(text, std::string(kName), templates);
    } catch (const escort::LoadError& e) {
        checkRefusal(e);
    }
    try {
        escort::loadTemplateText(text, std::string(kName), templates);
    } catch (const escort::LoadError& e) {
        checkRefusal(e);
    }
    return 0;
}
