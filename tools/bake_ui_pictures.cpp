// Paints the UI's pictures at build time into the file the game reads when it starts drawing
// (ui-pictures.bin beside the program): a window then paints nothing. `bake_ui_pictures OUT`.
#include <exception>
#include <iostream>

#include "engine/render/BakedPictures.h"
#include "engine/render/PictureArt.h"

int main(int argc, char** argv)
{
    using namespace escort::render;
    if (argc != 2) {
        std::cerr << "usage: bake_ui_pictures OUT\n";
        return 2;
    }
    try {
        const std::vector<PictureArt> art = paintPictures();
        // A build must know the file is there, and whole.
        if (!writeBakedPictures(argv[1], art) || readBakedPictures(argv[1]) != art) {
            std::cerr << "bake_ui_pictures: cannot write " << argv[1] << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "bake_ui_pictures: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
