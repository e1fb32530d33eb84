/*
 * Keeps three stores in step: slot i of the pictures and of the handles belong together, and the
 * name map gives i. The constructor fills them; locate() later adds each picture's place in the
 * atlas.
 */
#include "engine/render/PictureLibrary.h"

#include "engine/render/PictureArt.h"

namespace escort::render {

PictureLibrary::PictureLibrary(AtlasBuilder& atlas, std::vector<PictureArt> art)
{
    for (PictureArt& piece : art) {
        if (byName_.count(piece.name) > 0) continue;
        Picture picture;
        picture.name = piece.name;
        picture.size = glm::vec2(piece.image.width, piece.image.height);
        picture.border = piece.border;
        // Read before the push, the size is the index this picture is about to take.
        byName_.emplace(piece.name, pictures_.size());
        pictures_.push_back(std::move(picture));
        handles_.push_back(atlas.add(std::move(piece.image)));
    }
}

void PictureLibrary::locate(const AtlasBuilder& atlas)
{
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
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
    // Dereferenced without a check: the art given to the constructor must include the blank name,
    // as paintPictures() ensures.
    return *find(blankPictureName);
}

}  // namespace escort::render
