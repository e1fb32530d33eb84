#pragma once
// The UI font as baked, kept in a file between runs. Baking the distance-field letters is most
// of the renderer's start-up (a quarter of a second on one desktop core, more on a phone), and
// they change only with the font file or with how they are baked.

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace escort::render {

struct BakedLetter {
    char32_t code = 0;
    glm::vec2 quadMin{0.0f};
    glm::vec2 quadMax{0.0f};
    float advance = 0.0f;
    bool visible = false;
    int width = 0;  // of the distances, when visible
    int height = 0;
    std::vector<std::uint8_t> distances;  // width * height, row 0 at the top

    bool operator==(const BakedLetter&) const = default;
};

struct BakedFont {
    float capHeight = 0.0f;
    float lineSpacing = 0.0f;
    float distancePerLineHeight = 0.0f;
    std::vector<BakedLetter> letters;
    std::vector<float> asciiKerning;

    bool operator==(const BakedFont&) const = default;
};

// What a baked font was made from: the font file as it was (path, size, last change) and the
// recipe, a number that changes whenever the way of baking does.
struct FontStamp {
    std::string path;
    std::uintmax_t size = 0;
    std::int64_t modified = 0;
    std::uint32_t recipe = 0;
};

// None when the font file cannot be looked at.
std::optional<FontStamp> stampOf(const std::filesystem::path& font, std::uint32_t recipe);

// The font baked from exactly that stamp, or none: no file, another stamp, or a file that is
// cut short or makes no sense.
std::optional<BakedFont> readBakedFont(const std::filesystem::path& file, const FontStamp& stamp);
// For a game shipped with the baked letters and not the font file (a browser's): the font baked
// by that recipe from whatever font file, or none.
std::optional<BakedFont> readShippedFont(const std::filesystem::path& file, std::uint32_t recipe);

// Best effort, written whole or not at all (a file of its own, then renamed into place): a
// cache that cannot be written only means baking again next time.
void writeBakedFont(const std::filesystem::path& file, const FontStamp& stamp, const BakedFont& font);

// Where the game keeps such things: $XDG_CACHE_HOME/escort, else ~/.cache/escort; none without
// either.
std::optional<std::filesystem::path> defaultCacheFolder();

}  // namespace escort::render
