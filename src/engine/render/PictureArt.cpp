/*
 * Gathers painter functions in one process-wide list and runs them in registration order, with the
 * blank picture put ahead of theirs.
 */
#include "engine/render/PictureArt.h"

#include "engine/render/PicturePainter.h"

namespace escort::render {

namespace {

std::vector<PaintPictures>& painters()
{
    // Made on first call, so registering during another file's static initialisation is fine.
    static std::vector<PaintPictures> all;
    return all;
}

PictureArt blank()
{
    PicturePainter painter(8, 8);
    painter.fill([](glm::vec2) { return -1.0f; }, glm::vec4(1.0f));
    return {blankPictureName, painter.finish(), glm::vec2(0.0f)};
}

}  // namespace

bool registerPictures(PaintPictures paint)
{
    painters().push_back(paint);
    return true;
}

const std::vector<PaintPictures>& registeredPictures()
{
    return painters();
}

std::vector<PictureArt> paintPictures(const std::vector<PaintPictures>& painters)
{
    std::vector<PictureArt> art;
    // PictureLibrary keeps the first of equal names, so a painter's own "white" cannot replace
    // this.
    art.push_back(blank());
    for (const PaintPictures paint : painters) {
        for (PictureArt& piece : paint()) art.push_back(std::move(piece));
    }
    return art;
}

}  // namespace escort::render
