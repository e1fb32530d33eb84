#pragma once
// A recorded play: what it started from and, frame by frame, what reached the game. Played
// again from the same start, the same frames give the same game, trace and all.
//
// The file is one line of JSON (the start), then the frames, a few bytes each: what changed
// since the frame before. Every frame is written out as it is played, so the file of a game
// that was killed reads up to its last whole frame; one that ended as it should closes with an
// end mark.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Pointer.h"
#include "engine/store/KeyValueStore.h"

namespace escort {

struct RecordingStart {
    std::string scene;  // as the game was asked for it: a name under assets/scenes/, or a path
    std::uint64_t seed = 1;
    glm::ivec2 screen{1080, 1920};  // pixels
    float pixelsPerPoint = 1.0f;  // the screen's density (Pointer.h), as every frame of it has it
    std::int64_t ticksPerSecond = 10000;  // a frame lasts a whole number of these
    KeyValueStore::Values saved;  // the saved state before the first frame
};

// One frame of play as it reached the game.
struct PlayedFrame {
    std::int64_t ticks = 0;  // its length
    Pointer pointer;  // the finger, as the frame reads it
    std::optional<glm::ivec2> screen;  // the screen's new size, from this frame on
    bool editsReloaded = false;  // the level was loaded again from edited files before it

    bool operator==(const PlayedFrame&) const = default;
};

struct Recording {
    RecordingStart start;
    std::vector<PlayedFrame> frames;
    bool ended = false;  // the end mark is there: the play closed as it should

    double seconds() const;
};

class RecordingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The frames as bytes: each one as what changed since the one before.
class FrameCoder {
public:
    void encode(const PlayedFrame& frame, std::string& out);
    // One frame from `in` at `at`, moving `at` past it; none when the bytes end before the frame
    // does, or at the end mark.
    std::optional<PlayedFrame> decode(const std::string& in, std::size_t& at);
    static void encodeEnd(std::string& out);
    static bool isEnd(const std::string& in, std::size_t at);

private:
    PlayedFrame last_;
    glm::ivec2 lastPixel_{0};
};

// Writes a recording as it is played. A file that cannot be written makes no recording, and
// the game plays on: `failure()` says why.
class RecordingWriter {
public:
    RecordingWriter(const std::filesystem::path& file, const RecordingStart& start);
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    void add(const PlayedFrame& frame);
    void end();  // the end mark; nothing more is written
    bool writing() const noexcept { return file_ != nullptr; }
    const std::string& failure() const noexcept { return failure_; }
    std::uint64_t bytes() const noexcept { return bytes_; }
    const std::filesystem::path& path() const noexcept { return path_; }

private:
    void put(const std::string& bytes);

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    FrameCoder coder_;
    std::string buffer_;
    std::uint64_t bytes_ = 0;
    std::string failure_;
};

// Throws RecordingError for a file that is not a recording.
Recording readRecording(const std::filesystem::path& file);

}  // namespace escort
