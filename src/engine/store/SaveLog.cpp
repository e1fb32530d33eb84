#include "engine/store/SaveLog.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace escort {

namespace {

std::uint32_t bigEndian(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

std::uint32_t littleEndian(const unsigned char* bytes)
{
    return std::uint32_t(bytes[3]) << 24 | std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[1]) << 8 | bytes[0];
}

// SQLite's running checksum of the log: over 32-bit words, in the byte order the log's magic
// number names, carried on from frame to frame.
struct Checksum {
    bool bigEndianWords;
    std::uint32_t s0 = 0, s1 = 0;
    void add(const unsigned char* bytes, std::size_t count)
    {
        for (std::size_t i = 0; i + 8 <= count; i += 8) {
            const auto word = [&](std::size_t at) {
                return bigEndianWords ? bigEndian(bytes + at) : littleEndian(bytes + at);
            };
            s0 += word(i) + s1;
            s1 += word(i + 4) + s0;
        }
    }
};

constexpr std::size_t kLogHeader = 32, kFrameHeader = 24;
constexpr std::size_t kHeaderNumberAt = 60;  // user_version, in the database header

// The header numbers of the log's whole commits that wrote the first page, in order.
std::optional<std::vector<std::uint32_t>> numbersInLog(const std::filesystem::path& log)
{
    std::ifstream in(log, std::ios::binary);
    unsigned char header[kLogHeader];
    if (!in.read(reinterpret_cast<char*>(header), kLogHeader)) return std::nullopt;
    const std::uint32_t magic = bigEndian(header);
    if (magic != 0x377f0682 && magic != 0x377f0683) return std::nullopt;
    const std::uint32_t pageSize = bigEndian(header + 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return std::nullopt;
    Checksum sum{(magic & 1) != 0};
    sum.add(header, 24);
    if (sum.s0 != bigEndian(header + 24) || sum.s1 != bigEndian(header + 28)) return std::nullopt;

    std::vector<std::uint32_t> committed, pending;
    std::vector<unsigned char> frame(kFrameHeader + pageSize);
    while (in.read(reinterpret_cast<char*>(frame.data()), std::streamsize(frame.size()))) {
        const unsigned char* at = frame.data();
        if (std::memcmp(at + 8, header + 16, 8) != 0) break;  // another salt: a frame of an older log
        sum.add(at, 8);
        sum.add(at + kFrameHeader, pageSize);
        if (sum.s0 != bigEndian(at + 16) || sum.s1 != bigEndian(at + 20)) break;
        if (bigEndian(at) == 1) pending.push_back(bigEndian(at + kFrameHeader + kHeaderNumberAt));
        if (bigEndian(at + 4) != 0) {  // a commit's last frame
            committed.insert(committed.end(), pending.begin(), pending.end());
            pending.clear();
        }
    }
    return committed;
}

}  // namespace

LogOwnership logOwnership(const std::filesystem::path& file)
{
    std::filesystem::path log = file;
    log += "-wal";
    // Links are never followed, not even to read (DataFile.h).
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec)) ||
        !std::filesystem::is_regular_file(std::filesystem::symlink_status(log, ec)))
        return LogOwnership::CannotTell;
    const auto numbers = numbersInLog(log);
    if (!numbers || numbers->empty()) return LogOwnership::CannotTell;
    std::ifstream in(file, std::ios::binary);
    unsigned char header[100];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0)
        return LogOwnership::CannotTell;
    // In the numbers' own round: the file's number counted from the one before the log's first.
    const std::uint32_t before = numbers->front() - 1;
    const std::uint32_t own = bigEndian(header + kHeaderNumberAt) - before;
    return own <= numbers->back() - before ? LogOwnership::Belongs : LogOwnership::DoesNotBelong;
}

}  // namespace escort
