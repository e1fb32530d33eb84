/*
 * Turns a baked font into one flat run of bytes and back: magic, stamp, three measures, the
 * letters, then the kerning. Writing gathers everything in memory through Writer before a file is
 * touched; reading loads the whole file and walks it with Reader, giving up at the first thing
 * that does not hold. Values are stored as they lie in memory, with no field names or types, so
 * writeBakedFont and readWithStamp must keep the same fields, in the same order and of the same
 * sizes.
 */
#include "engine/render/BakedFont.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace escort::render {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'E', 'S', 'C', 'F', 'O', 'N', 'T', '1'};
// These limits are checked against what the file claims before memory is set aside, so a damaged
// count is refused instead of asking for a huge allocation.
constexpr std::uint32_t kMostLetters = 4096;
constexpr int kLargestLetter = 1024;

class Writer {
public:
    // Copies the value's bytes as they lie, so T must be a plain type without pointers. Strings
    // and byte vectors go to the overloads below, which win over the template.
    template <class T> void put(const T& value)
    {
        const auto* bytes = reinterpret_cast<const char*>(&value);
        data_.insert(data_.end(), bytes, bytes + sizeof(T));
    }
    // The length goes first, in four bytes: "abc" takes 4 + 3 = 7.
    void put(const std::string& text)
    {
        put(static_cast<std::uint32_t>(text.size()));
        data_.insert(data_.end(), text.begin(), text.end());
    }
    // No length is stored here; the reader has to work out the count from fields it has already
    // read.
    void put(const std::vector<std::uint8_t>& bytes) { data_.insert(data_.end(), bytes.begin(), bytes.end()); }
    const std::vector<char>& data() const { return data_; }

private:
    std::vector<char> data_;
};

class Reader {
public:
    explicit Reader(const std::vector<char>& data) : data_(data) { }
    template <class T> bool get(T& value)
    {
        // at_ never passes the end, so this subtraction cannot wrap, whereas adding a large size
        // to at_ could.
        if (data_.size() - at_ < sizeof(T)) return false;
        std::memcpy(&value, data_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    bool get(std::string& text)
    {
        std::uint32_t size = 0;
        // A failure here may leave the position just past the length, so a Reader is not to be
        // used further after a false.
        if (!get(size) || data_.size() - at_ < size) return false;
        text.assign(data_.data() + at_, size);
        at_ += size;
        return true;
    }
    bool get(std::vector<std::uint8_t>& bytes, std::size_t count)
    {
        if (data_.size() - at_ < count) return false;
        bytes.assign(
            data_.begin() + static_cast<std::ptrdiff_t>(at_), data_.begin() + static_cast<std::ptrdiff_t>(at_ + count));
        at_ += count;
        return true;
    }
    bool atEnd() const { return at_ == data_.size(); }

private:
    // Only a reference: the bytes must outlive the Reader.
    const std::vector<char>& data_;
    std::size_t at_ = 0;
};

void putStamp(Writer& out, const FontStamp& stamp)
{
    out.put(stamp.path);
    // Cast to a fixed width, because the reader takes exactly eight bytes here.
    out.put(static_cast<std::uint64_t>(stamp.size));
    out.put(stamp.modified);
    out.put(stamp.recipe);
}

// The stamp the file carries, if it is the one wanted: that stamp whole, or with no font file to
// compare with, only the recipe.
bool stampWanted(Reader& in, const std::optional<FontStamp>& stamp, std::uint32_t recipeWanted)
{
    std::string path;
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    std::uint32_t recipe = 0;
    // All four fields are read even when only the recipe counts, since the measures start right
    // after them.
    if (!in.get(path) || !in.get(size) || !in.get(modified) || !in.get(recipe)) return false;
    if (!stamp) return recipe == recipeWanted;
    return path == stamp->path && size == stamp->size && modified == stamp->modified && recipe == stamp->recipe;
}

std::optional<BakedFont> readWithStamp(
    const fs::path& file, const std::optional<FontStamp>& stamp, std::uint32_t recipe);

}  // namespace

std::optional<FontStamp> stampOf(const fs::path& font, std::uint32_t recipe)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(font, error);
    const std::uintmax_t size = fs::file_size(font, error);
    if (error) return std::nullopt;
    const fs::file_time_type changed = fs::last_write_time(font, error);
    if (error) return std::nullopt;
    // The tick count is only ever compared for equality with another one, so the clock's starting
    // point does not matter.
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(changed.time_since_epoch()).count();
    return FontStamp{absolute.string(), size, static_cast<std::int64_t>(ticks), recipe};
}

std::optional<BakedFont> readBakedFont(const fs::path& file, const FontStamp& stamp)
{
    return readWithStamp(file, stamp, stamp.recipe);
}

std::optional<BakedFont> readShippedFont(const fs::path& file, std::uint32_t recipe)
{
    return readWithStamp(file, std::nullopt, recipe);
}

namespace {

std::optional<BakedFont> readWithStamp(
    const fs::path& file, const std::optional<FontStamp>& stamp, std::uint32_t recipe)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Reader read(data);
    char magic[sizeof kMagic];
    // The order matters: each check moves the reader on, and after stampWanted it stands at the
    // first measure.
    if (!read.get(magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 || !stampWanted(read, stamp, recipe)) {
        return std::nullopt;
    }
    BakedFont font;
    std::uint32_t letters = 0;
    std::uint32_t kerning = 0;
    if (!read.get(font.capHeight) || !read.get(font.lineSpacing) || !read.get(font.distancePerLineHeight) ||
        !read.get(letters) || letters > kMostLetters) {
        return std::nullopt;
    }
    font.letters.resize(letters);
    for (BakedLetter& letter : font.letters) {
        std::uint32_t code = 0;
        std::uint8_t visible = 0;
        if (!read.get(code) || !read.get(letter.quadMin) || !read.get(letter.quadMax) || !read.get(letter.advance) ||
            !read.get(visible) || !read.get(letter.width) || !read.get(letter.height)) {
            return std::nullopt;
        }
        letter.code = code;
        letter.visible = visible != 0;
        // An invisible letter has no distances in the file, so the next letter begins right here;
        // its width and height are left unchecked.
        if (!letter.visible) continue;
        // The sides are checked before they are multiplied, as a negative one would turn into an
        // enormous size_t. A letter of 20 by 30 takes 600 bytes, the largest allowed 1024 * 1024.
        if (letter.width <= 0 || letter.height <= 0 || letter.width > kLargestLetter ||
            letter.height > kLargestLetter ||
            !read.get(
                letter.distances, static_cast<std::size_t>(letter.width) * static_cast<std::size_t>(letter.height))) {
            return std::nullopt;
        }
    }
    if (!read.get(kerning) || kerning > kMostLetters * kMostLetters) return std::nullopt;
    font.asciiKerning.resize(kerning);
    for (float& k : font.asciiKerning) {
        if (!read.get(k)) return std::nullopt;
    }
    // Bytes left over mean the file was not laid out as read here, so the whole font is refused.
    if (!read.atEnd()) return std::nullopt;
    return font;
}

}  // namespace

void writeBakedFont(const fs::path& file, const FontStamp& stamp, const BakedFont& font)
{
    Writer out;
    out.put(kMagic);
    putStamp(out, stamp);
    out.put(font.capHeight);
    out.put(font.lineSpacing);
    out.put(font.distancePerLineHeight);
    out.put(static_cast<std::uint32_t>(font.letters.size()));
    for (const BakedLetter& letter : font.letters) {
        out.put(static_cast<std::uint32_t>(letter.code));
        out.put(letter.quadMin);
        out.put(letter.quadMax);
        out.put(letter.advance);
        out.put(static_cast<std::uint8_t>(letter.visible ? 1 : 0));
        out.put(letter.width);
        out.put(letter.height);
        // Must hold exactly width * height bytes, or everything after it is read out of step.
        if (letter.visible) out.put(letter.distances);
    }
    out.put(static_cast<std::uint32_t>(font.asciiKerning.size()));
    for (const float k : font.asciiKerning) out.put(k);

    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    // The process id keeps two running games from writing the same part file, and staying in the
    // same folder lets the rename work within one file system.
    const fs::path part = file.string() + ".part-" + std::to_string(::getpid());
    {
        std::ofstream written(part, std::ios::binary | std::ios::trunc);
        written.write(out.data().data(), static_cast<std::streamsize>(out.data().size()));
        if (!written) {
            written.close();
            fs::remove(part, error);
            return;
        }
    }
    // The rename replaces an older file in one step, so a reader opens either the old one or the
    // new one.
    fs::rename(part, file, error);
    if (error) fs::remove(part, error);
}

std::optional<fs::path> defaultCacheFolder()
{
    // A variable that is set but empty counts as not set.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && *xdg != '\0')
        return fs::path(xdg) / "escort";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return fs::path(home) / ".cache" / "escort";
    return std::nullopt;
}

}  // namespace escort::render
