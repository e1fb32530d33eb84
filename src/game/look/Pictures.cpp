#include "look/Pictures.h"

namespace escort::look {

namespace {

// One place, one order: the atlas comes out the same in every program.
const bool registered = render::registerPictures(&paintPanelPictures) &&
    render::registerPictures(&paintShapePictures) && render::registerPictures(&paintIconPictures);

}  // namespace

}  // namespace escort::look
