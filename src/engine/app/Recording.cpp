/*
 * Turns played frames into bytes and back, and wraps them in a file with a JSON first line.
 * FrameCoder stores each frame as a difference, so encode and decode must read and update last_
 * and lastPixel_ in the same way and handle the fields in the same order; one coder serves one
 * recording from its first frame. RecordingWriter puts the header, then a frame at a time, then
 * the end mark. readRecording checks the header before it decodes, and takes a frame cut short as
 * the end of the play, not as an error.
 */
#include "engine/app/Recording.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace escort {

namespace fs = std::filesystem;

namespace {

constexpr int kVersion = 1;

// The first byte of a frame: how its length changed, what the finger did, and whether a byte
// of rarer news follows.
enum Tag : std::uint8_t {
    // The two low bits hold one number from 0 to 3, read through kLengthBits; the bits above them
    // are separate flags.
    kSameLength = 0,
    kOneLonger = 1,
    kOneShorter = 2,
    kOtherLength = 3,  // the change follows
    kLengthBits = 3,
    kMovedAcross = 1 << 2,  // whole pixels across, from the last whole position
    kMovedDown = 1 << 3,
    kHeld = 1 << 4,
    kWentDown = 1 << 5,
    kWentUp = 1 << 6,
    kNews = 1 << 7,
};

enum News : std::uint8_t {
    kScreen = 1 << 0,  // width and height follow
    kEditsReloaded = 1 << 1,
    kExactPosition = 1 << 2,  // a position off the pixel grid: its two floats follow
    kEnd = 1 << 3,
};

// Seven bits to a byte, the lowest first, with the high bit set while more follow: 300 goes as
// 0xAC 0x02.
void putVarint(std::string& out, std::uint64_t value)
{
    while (value >= 0x80) {
        out.push_back(char((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.push_back(char(value));
}

// Folds the sign into the lowest bit so that small steps either way stay one byte: 0, -1, 1, -2
// become 0, 1, 2, 3. For a negative value the shift by 63 gives all ones, which flips the other
// bits.
void putSigned(std::string& out, std::int64_t value)
{
    putVarint(out, (std::uint64_t(value) << 1) ^ std::uint64_t(value >> 63));
}

// The lowest byte goes first whatever the machine's own order, and floatValue puts them back the
// same way.
void putFloat(std::string& out, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) out.push_back(char(bits >> (8 * i) & 0xff));
}

// Reads what a frame holds, or says that the bytes ran out first.
class Bytes {
public:
    Bytes(const std::string& in, std::size_t at) : in_(in), at_(at) { }
    std::size_t at() const noexcept { return at_; }
    bool ranOut() const noexcept { return ranOut_; }

    std::uint8_t byte()
    {
        if (at_ >= in_.size()) {
            // The zero returned here has no "more follows" bit, so a varint stops at once; a
            // caller can read a whole frame and ask ranOut() once at the end.
            ranOut_ = true;
            return 0;
        }
        return std::uint8_t(in_[at_++]);
    }
    std::uint64_t varint()
    {
        std::uint64_t value = 0;
        // Shifts 0 to 63 allow ten bytes, enough for any 64-bit value; a tenth that still says
        // more follows is an error.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            value |= std::uint64_t(b & 0x7f) << shift;
            if ((b & 0x80) == 0 || ranOut_) return value;
        }
        throw RecordingError("a number in a frame runs on past 64 bits");
    }
    std::int64_t signedVarint()
    {
        const std::uint64_t v = varint();
        // Undoes putSigned: 3 gives 1 with all its bits flipped, which is -2.
        return std::int64_t(v >> 1) ^ -std::int64_t(v & 1);
    }
    float floatValue()
    {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= std::uint32_t(byte()) << (8 * i);
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    const std::string& in_;
    std::size_t at_;
    bool ranOut_ = false;
};

// A position on the pixel grid goes as whole steps from the last one; any other as it is.
bool onGrid(Vec2 p)
{
    // Below ten million a float holds each whole number exactly and the cast to int cannot
    // overflow; infinities and NaN are off the grid.
    const auto whole = [](float v) { return std::isfinite(v) && std::abs(v) < 1e7f && v == std::floor(v); };
    return whole(p.x) && whole(p.y);
}

}  // namespace

double Recording::seconds() const
{
    std::int64_t ticks = 0;
    // Summed as whole ticks and divided once, so rounding does not build up over a long play.
    for (const PlayedFrame& f : frames) ticks += f.ticks;
    return double(ticks) / double(start.ticksPerSecond);
}

void FrameCoder::encode(const PlayedFrame& frame, std::string& out)
{
    const std::int64_t change = frame.ticks - last_.ticks;
    // Lengths that swing by one tick, such as 167, 166, 167, cost no byte beyond the tag.
    std::uint8_t tag = change == 0 ? kSameLength : change == 1 ? kOneLonger : change == -1 ? kOneShorter : kOtherLength;
    std::uint8_t news = 0;
    const Pointer& p = frame.pointer;
    const bool grid = onGrid(p.position);
    const glm::ivec2 pixel = grid ? glm::ivec2(p.position) : lastPixel_;
    // Compared with the last position, not lastPixel_, which an off-grid frame leaves alone. After
    // x = 10, 10.5 and then 10, the flag is set with a step of 0, and decode lands on 10 instead
    // of staying at 10.5.
    if (grid && p.position.x != last_.pointer.position.x) tag |= kMovedAcross;
    if (grid && p.position.y != last_.pointer.position.y) tag |= kMovedDown;
    if (!grid) news |= kExactPosition;
    if (p.held) tag |= kHeld;
    if (p.wentDown) tag |= kWentDown;
    if (p.wentUp) tag |= kWentUp;
    if (frame.screen) news |= kScreen;
    if (frame.editsReloaded) news |= kEditsReloaded;
    if (news != 0) tag |= kNews;

    out.push_back(char(tag));
    if (news != 0) out.push_back(char(news));
    // From here on the order of the fields is the file's format: length, across, down, exact
    // position, screen. decode reads them in this order.
    if ((tag & kLengthBits) == kOtherLength) putSigned(out, change);
    if (tag & kMovedAcross) putSigned(out, std::int64_t(pixel.x) - lastPixel_.x);
    if (tag & kMovedDown) putSigned(out, std::int64_t(pixel.y) - lastPixel_.y);
    if (news & kExactPosition) {
        putFloat(out, p.position.x);
        putFloat(out, p.position.y);
    }
    if (news & kScreen) {
        // The varint is unsigned, so a negative size is written as 0 and not as a huge number.
        putVarint(out, std::uint64_t(std::max(frame.screen->x, 0)));
        putVarint(out, std::uint64_t(std::max(frame.screen->y, 0)));
    }
    // Only an axis that was written moves lastPixel_, because decode learns of no other change;
    // moving it for an unwritten axis would put later steps out.
    if (grid) {
        if (tag & kMovedAcross) lastPixel_.x = pixel.x;
        if (tag & kMovedDown) lastPixel_.y = pixel.y;
    }
    last_ = frame;
}

void FrameCoder::encodeEnd(std::string& out)
{
    // The mark is the two bytes 0x80 0x08. encode never sets kEnd, so no frame it writes can begin
    // like this.
    out.push_back(char(kNews));
    out.push_back(char(kEnd));
}

bool FrameCoder::isEnd(const std::string& in, std::size_t at)
{
    return at + 1 < in.size() && std::uint8_t(in[at]) == kNews && std::uint8_t(in[at + 1]) == kEnd;
}

// Works on copies and stores at, lastPixel_ and last_ only once the whole frame has been read and
// checked. A frame cut short therefore leaves at on its first byte.
std::optional<PlayedFrame> FrameCoder::decode(const std::string& in, std::size_t& at)
{
    if (isEnd(in, at)) return std::nullopt;
    Bytes bytes(in, at);
    const std::uint8_t tag = bytes.byte();
    const std::uint8_t news = (tag & kNews) ? bytes.byte() : 0;
    if (bytes.ranOut()) return std::nullopt;
    // Unknown news cannot be skipped, as nothing tells how many bytes it brings. kEnd is refused
    // here too, since the true end mark was caught above.
    if (news & ~(kScreen | kEditsReloaded | kExactPosition))
        throw RecordingError("a frame at byte " + std::to_string(at) + " holds news this game does not know");
    PlayedFrame frame;
    frame.ticks = last_.ticks;
    switch (tag & kLengthBits) {
    case kOneLonger:
        frame.ticks += 1;
        break;
    case kOneShorter:
        frame.ticks -= 1;
        break;
    case kOtherLength:
        frame.ticks += bytes.signedVarint();
        break;
    default:
        break;
    }
    // An axis without a flag keeps its last position, while the steps below count from lastPixel_;
    // the two differ after an off-grid frame.
    frame.pointer.position = last_.pointer.position;
    glm::ivec2 pixel = lastPixel_;
    if (tag & kMovedAcross) {
        pixel.x = int(lastPixel_.x + bytes.signedVarint());
        frame.pointer.position.x = float(pixel.x);
    }
    if (tag & kMovedDown) {
        pixel.y = int(lastPixel_.y + bytes.signedVarint());
        frame.pointer.position.y = float(pixel.y);
    }
    if (news & kExactPosition) {
        frame.pointer.position.x = bytes.floatValue();
        frame.pointer.position.y = bytes.floatValue();
    }
    frame.pointer.held = (tag & kHeld) != 0;
    frame.pointer.wentDown = (tag & kWentDown) != 0;
    frame.pointer.wentUp = (tag & kWentUp) != 0;
    if (news & kScreen) {
        const auto w = bytes.varint();
        const auto h = bytes.varint();
        frame.screen = glm::ivec2(int(w), int(h));
    }
    frame.editsReloaded = (news & kEditsReloaded) != 0;
    // Asked before the length is judged: bytes that ran out mean a play that was cut off, not a
    // bad recording.
    if (bytes.ranOut()) return std::nullopt;
    if (frame.ticks < 0) throw RecordingError("a frame at byte " + std::to_string(at) + " lasts less than nothing");
    at = bytes.at();
    lastPixel_ = pixel;
    last_ = frame;
    return frame;
}

RecordingWriter::RecordingWriter(const fs::path& file, const RecordingStart& start) : path_(file)
{
    file_ = std::fopen(file.c_str(), "wb");
    if (file_ == nullptr) {
        failure_ = std::strerror(errno);
        return;
    }
    nlohmann::ordered_json header;
    header["recording"] = kVersion;
    header["scene"] = start.scene;
    header["seed"] = start.seed;
    header["screen"] = {start.screen.x, start.screen.y};
    // Only a dense screen says so: a recording of one pixel a point reads as it always has.
    if (start.pixelsPerPoint != 1.0f) header["pixelsPerPoint"] = start.pixelsPerPoint;
    header["ticksPerSecond"] = start.ticksPerSecond;
    header["saved"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : start.saved) header["saved"][key] = value;
    // dump() without an indent stays on one line and escapes line breaks inside strings, so the
    // first newline in the file ends the header.
    put(header.dump() + "\n");
}

RecordingWriter::~RecordingWriter()
{
    // Closes without the end mark: a play whose end() was never called reads back with ended
    // false.
    if (file_ != nullptr) std::fclose(file_);
}

// Each frame reaches the file as it is played: a game killed at any moment leaves every
// frame before that moment readable.
void RecordingWriter::put(const std::string& bytes)
{
    if (file_ == nullptr) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0) {
        // A failed write closes the file for good; later calls do nothing, and bytes_ counts only
        // what was written whole.
        failure_ = std::strerror(errno);
        std::fclose(file_);
        file_ = nullptr;
        return;
    }
    bytes_ += bytes.size();
}

void RecordingWriter::add(const PlayedFrame& frame)
{
    buffer_.clear();
    coder_.encode(frame, buffer_);
    put(buffer_);
}

void RecordingWriter::end()
{
    buffer_.clear();
    FrameCoder::encodeEnd(buffer_);
    put(buffer_);
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
}

Recording readRecording(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) throw RecordingError(file.string() + ": cannot be read");
    std::stringstream all;
    all << in.rdbuf();
    const std::string bytes = all.str();
    const std::size_t lineEnd = bytes.find('\n');
    // The last argument turns exceptions off, so bad JSON comes back as discarded and is reported
    // below with the file's name.
    const auto header = nlohmann::json::parse(bytes.substr(0, lineEnd), nullptr, false);
    if (lineEnd == std::string::npos || header.is_discarded() || !header.is_object() || !header.contains("recording"))
        throw RecordingError(file.string() + ": not a recorded play");
    // header is const, and indexing a missing key there is undefined; the contains() test above
    // must come first.
    if (header["recording"] != kVersion)
        throw RecordingError(file.string() + ": a recording of version " + header["recording"].dump() +
            "; this game reads version " + std::to_string(kVersion));
    Recording recording;
    try {
        RecordingStart& start = recording.start;
        start.scene = header.at("scene").get<std::string>();
        start.seed = header.at("seed").get<std::uint64_t>();
        start.screen = {header.at("screen").at(0).get<int>(), header.at("screen").at(1).get<int>()};
        // The writer leaves the density out when it is 1, so a missing one means 1.
        start.pixelsPerPoint = header.value("pixelsPerPoint", 1.0f);
        start.ticksPerSecond = header.at("ticksPerSecond").get<std::int64_t>();
        for (const auto& [key, value] : header.at("saved").items()) start.saved[key] = value.get<std::int32_t>();
    } catch (const nlohmann::json::exception& e) {
        throw RecordingError(file.string() + ": its start does not read: " + e.what());
    }
    // seconds() divides by ticksPerSecond, so zero must not get through.
    if (recording.start.ticksPerSecond <= 0 || recording.start.screen.x <= 0 || recording.start.screen.y <= 0)
        throw RecordingError(file.string() + ": its start gives no frame length or no screen");
    if (!(recording.start.pixelsPerPoint > 0.0f && recording.start.pixelsPerPoint <= 16.0f))
        throw RecordingError(file.string() + ": its start gives a screen of no sensible density");
    FrameCoder coder;
    std::size_t at = lineEnd + 1;
    try {
        while (std::optional<PlayedFrame> frame = coder.decode(bytes, at)) {
            // Frame bytes carry no density, so each frame takes it from the header.
            frame->pointer.pixelsPerPoint = recording.start.pixelsPerPoint;
            recording.frames.push_back(*frame);
        }
    } catch (const RecordingError& e) {
        throw RecordingError(file.string() + ": " + e.what());
    }
    // decode stops without saying why; at now stands on the end mark, on a frame cut short or past
    // the last byte, and only the first counts as ended.
    recording.ended = FrameCoder::isEnd(bytes, at);
    return recording;
}

}  // namespace escort
