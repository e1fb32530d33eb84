/*
 * Walks the shared objects loaded at the time of the call and pins those whose path contains a GL
 * driver's name, so the context must exist first.
 */
#include "engine/platform/GraphicsDrivers.h"

#include <dlfcn.h>
#include <link.h>

#include <array>
#include <string_view>

namespace escort::platform {

void keepGraphicsDriversLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string_view path = info->dlpi_name != nullptr ? info->dlpi_name : "";
            constexpr std::array<std::string_view, 10> drivers = {"/dri/", "_dri.so", "libEGL", "libGLX", "libgallium",
                "libLLVM", "libGLdispatch", "libOpenGL", "libGL.so", "libGLES"};
            for (const std::string_view driver : drivers) {
                if (path.find(driver) == std::string_view::npos) continue;
                // Already loaded: this only takes a reference, never loads anything new.
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
                // One match is enough: a path with both "/dri/" and "_dri.so" would otherwise be
                // opened twice.
                break;
            }
            // Zero lets the walk go on to the next object.
            return 0;
        },
        nullptr);
}

}  // namespace escort::platform
