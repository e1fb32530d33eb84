/*
 * Keeps the registered painters in a function-local static, so the list exists by the first call,
 * even during static initialisation.
 */
#include "engine/render/PictureArt.h"

namespace escort::render {

namespace {

std::vector<PaintPictures>& painters()
{
    static std::vector<PaintPictures> all;
    return all;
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

}  // namespace escort::render
