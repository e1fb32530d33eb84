/*
 * Stores a list of pictures in one binary file and reads it back, streaming straight to and from
 * disk. After the magic and a count, each picture is its name, width, height, border and raw
 * pixels, and both functions must keep to that order. Reading is all or nothing: one bad field and
 * no picture is returned.
 */
#include "engine/render/BakedPictures.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace escort::render {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'E', 'S', 'C', 'P', 'I', 'C', 'T', '1'};
// Checked before anything is resized; the largest picture let through takes 4096 * 4096 * 4 bytes,
// 64 MiB.
constexpr std::uint32_t kMostPictures = 4096;
constexpr std::uint32_t kLongestName = 256;
constexpr int kLargestSide = 4096;

template <class T> void put(std::ofstream& out, const T& value)
{
    out.write(reinterpret_cast<const char*>(&value), sizeof(T));
}

template <class T> bool get(std::ifstream& in, T& value)
{
    // A short read sets the stream's fail state, so a value cut off by the end of the file gives
    // false.
    return bool(in.read(reinterpret_cast<char*>(&value), sizeof(T)));
}

}  // namespace

bool writeBakedPictures(const fs::path& file, const std::vector<PictureArt>& art)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    put(out, kMagic);
    put(out, static_cast<std::uint32_t>(art.size()));
    for (const PictureArt& piece : art) {
        put(out, static_cast<std::uint32_t>(piece.name.size()));
        out.write(piece.name.data(), static_cast<std::streamsize>(piece.name.size()));
        put(out, piece.image.width);
        put(out, piece.image.height);
        put(out, piece.border);
        out.write(reinterpret_cast<const char*>(piece.image.pixels.data()),
            static_cast<std::streamsize>(piece.image.pixels.size()));
    }
    // Closing flushes what is still buffered, so a failure in that last write shows in the result
    // too.
    out.close();
    return bool(out);
}

std::optional<std::vector<PictureArt>> readBakedPictures(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    char magic[sizeof kMagic];
    std::uint32_t count = 0;
    // A file that did not open needs no check of its own: the first get fails on it.
    if (!get(in, magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 || !get(in, count) || count > kMostPictures)
        return std::nullopt;
    std::vector<PictureArt> art(count);
    for (PictureArt& piece : art) {
        std::uint32_t nameLength = 0;
        if (!get(in, nameLength) || nameLength > kLongestName) return std::nullopt;
        piece.name.resize(nameLength);
        int width = 0;
        int height = 0;
        if (!in.read(piece.name.data(), nameLength) || !get(in, width) || !get(in, height) || width <= 0 ||
            height <= 0 || width > kLargestSide || height > kLargestSide || !get(in, piece.border))
            return std::nullopt;
        // Read straight into the picture's own pixels: the file is several megabytes.
        piece.image.width = width;
        piece.image.height = height;
        piece.image.pixels.resize(std::size_t(width) * std::size_t(height) * 4);
        if (!in.read(reinterpret_cast<char*>(piece.image.pixels.data()),
                static_cast<std::streamsize>(piece.image.pixels.size())))
            return std::nullopt;
    }
    // peek sees the end only when the last picture used up the file.
    if (in.peek() != std::ifstream::traits_type::eof()) return std::nullopt;
    return art;
}

}  // namespace escort::render
