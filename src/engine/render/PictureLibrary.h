#pragma once
// The pictures by name, painted at start (PictureArt.h) or baked with the game
// (BakedPictures.h), and laid into the UI atlas.

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/AtlasBuilder.h"
#include "engine/render/PictureArt.h"

namespace escort::render {

struct Picture {
    std::string name;
    glm::vec2 size{0.0f};  // texels
    glm::vec2 border{0.0f};  // texels kept unstretched at each edge (nine-slice), x and y
    AtlasRegion region;
};

class PictureLibrary {
public:
    // Hands the pictures to the atlas, in order (paintPictures, or the same read from a file:
    // BakedPictures.h); a name met again is left out. Call locate() once the atlas is packed.
    PictureLibrary(AtlasBuilder& atlas, std::vector<PictureArt> art);
    void locate(const AtlasBuilder& atlas);

    // nullptr for a name we do not have.
    const Picture* find(std::string_view name) const;
    // What a sprite with an unknown picture shows: the blank one, plain white, so the mistake
    // stays visible.
    const Picture& fallback() const;
    const std::vector<Picture>& all() const { return pictures_; }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    std::vector<Picture> pictures_;
    std::vector<std::size_t> handles_;
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> byName_;
};

}  // namespace escort::render
