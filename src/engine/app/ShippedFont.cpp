/*
 * Finds the baked files beside the running program through Linux's /proc/self/exe link; it does
 * not check that the files exist.
 */
#include "engine/app/ShippedFont.h"

namespace escort {

namespace fs = std::filesystem;

namespace {

fs::path besideProgram(const char* file)
{
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return program.parent_path() / file;
}

}  // namespace

fs::path shippedUiFont()
{
    return besideProgram("ui-font.bin");
}

fs::path shippedUiPictures()
{
    return besideProgram("ui-pictures.bin");
}

}  // namespace escort
