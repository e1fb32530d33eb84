// Bakes the UI font at build time into the file the game reads at start-up (ui-font.bin beside
// the program), stamped with the font file it was baked from: a first launch then has no
// letters to bake. `bake_ui_font FONT OUT`.
#include <exception>
#include <iostream>

#include "engine/render/BakedFont.h"
#include "engine/render/GlyphSet.h"

int main(int argc, char** argv)
{
    using namespace escort::render;
    if (argc != 3) {
        std::cerr << "usage: bake_ui_font FONT OUT\n";
        return 2;
    }
    try {
        const auto stamp = stampOf(argv[1], GlyphSet::bakeRecipe);
        if (!stamp) throw FontError(std::string("cannot look at the UI font ") + argv[1]);
        const BakedFont baked = bakeFont(argv[1]);
        writeBakedFont(argv[2], *stamp, baked);
        // Written best effort; a build must know it is there.
        if (readBakedFont(argv[2], *stamp) != baked) throw FontError(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "bake_ui_font: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
