/*
 * Paints the pictures once, hands their pixels to the atlas builder and keeps the handles until
 * their places are known. pictures_ and handles_ run in parallel, and byName_ maps a name to the
 * index they share. The constructor must run before the atlas is packed and locate() after it,
 * since only locate() fills in the regions.
 */
#include "engine/render/PictureLibrary.h"

#include "engine/render/PictureArt.h"
#include "engine/render/PicturePainter.h"

namespace escort::render {

namespace {

PictureArt blank()
{
    PicturePainter painter(8, 8);
    // A distance of -1 everywhere counts as fully inside, so every texel is covered.
    painter.fill([](glm::vec2) { return -1.0f; }, glm::vec4(1.0f));
    return {blankPictureName, painter.finish(), glm::vec2(0.0f)};
}

}  // namespace

PictureLibrary::PictureLibrary(AtlasBuilder& atlas, const std::vector<PaintPictures>& painters)
{
    std::vector<PictureArt> art;
    art.push_back(blank());
    for (const PaintPictures paint : painters) {
        for (PictureArt& piece : paint()) art.push_back(std::move(piece));
    }
    for (PictureArt& piece : art) {
        // The first picture of a name wins. The blank one leads the list, so fallback() can
        // dereference its lookup without a check.
        if (byName_.count(piece.name) > 0) continue;
        Picture picture;
        picture.name = piece.name;
        // Read the size before the image is moved into the atlas below.
        picture.size = glm::vec2(piece.image.width, piece.image.height);
        picture.border = piece.border;
        byName_.emplace(piece.name, pictures_.size());
        pictures_.push_back(std::move(picture));
        handles_.push_back(atlas.add(std::move(piece.image)));
    }
}

void PictureLibrary::locate(const AtlasBuilder& atlas)
{
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
        // Starts from the atlas's own region each time, so a repeated call does not shrink the
        // picture twice.
        AtlasRegion region = atlas.region(handles_[i]);
        // Sampling half a texel in from the edge keeps a stretched picture's edge texels whole.
        region.uvMin += region.texelSize * 0.5f;
        region.uvMax -= region.texelSize * 0.5f;
        pictures_[i].region = region;
    }
}

const Picture* PictureLibrary::find(std::string_view name) const
{
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : &pictures_[found->second];
}

const Picture& PictureLibrary::fallback() const
{
    return *find(blankPictureName);
}

}  // namespace escort::render
