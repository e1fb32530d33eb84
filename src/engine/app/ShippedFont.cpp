/*
 * Finds the font through the running program's own link in /proc, whatever the working directory.
 */
#include "engine/app/ShippedFont.h"

namespace escort {

namespace fs = std::filesystem;

fs::path shippedUiFont()
{
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return program.parent_path() / "ui-font.bin";
}

}  // namespace escort
