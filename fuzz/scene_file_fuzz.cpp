// libFuzzer target: any bytes as a scene file and as a template file. A rejected file must be
// a LoadError with a message; nothing may crash, hang or leak. `make fuzz` runs it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/SceneLoader.h"
#include "engine/assets/TemplateLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    escort::TemplateLibrary templates(ESCORT_SOURCE_ASSETS);
    try {
        escort::loadSceneText(text, "fuzz.json", templates);
    } catch (const escort::LoadError& e) {
        if (std::string(e.what()).empty()) __builtin_trap();
    }
    try {
        escort::loadTemplateText(text, "fuzz.json", templates);
    } catch (const escort::LoadError& e) {
        if (std::string(e.what()).empty()) __builtin_trap();
    }
    return 0;
}
