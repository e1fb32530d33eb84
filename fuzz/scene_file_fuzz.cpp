// libFuzzer target: any bytes as a scene file and as a template file. A rejected file must be
// a LoadError whose message starts with the file's name; nothing may crash, hang or leak.
// `make fuzz` runs it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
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
