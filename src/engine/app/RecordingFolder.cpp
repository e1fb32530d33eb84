/*
 * Names, lists and prunes the recordings, with the file name as the only record of a play's time
 * and kind. Ordinary and kept plays are counted apart, so a run of ordinary ones never pushes out
 * a kept one. No file is created here: newRecordingFile only makes the folder and gives a path for
 * the caller to open.
 */
#include "engine/app/RecordingFolder.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include <unistd.h>

namespace escort {

namespace fs = std::filesystem;

namespace {

constexpr const char* kKept = "-kept";

bool isKept(const fs::path& file)
{
    return file.stem().string().ends_with(kKept);
}

// The plays of one kind, kept apart or not, oldest first: names sort by time.
std::vector<fs::path> playsIn(const fs::path& folder, bool kept)
{
    std::vector<fs::path> plays;
    std::error_code ec;
    // With ec, a folder that cannot be opened gives an empty list instead of throwing.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const fs::path& file = entry.path();
        if (file.extension() == ".rec" && file.filename().string().starts_with("play-") && isKept(file) == kept)
            plays.push_back(file);
    }
    std::sort(plays.begin(), plays.end());
    return plays;
}

// Leaves the newest `keep` plays of one kind.
void removeOldest(const fs::path& folder, bool kept, std::size_t keep)
{
    const std::vector<fs::path> plays = playsIn(folder, kept);
    std::error_code ec;
    // Adding keep to i, not taking it from size(), avoids unsigned wrap-around with few plays.
    // Twelve plays with keep 9 lose the first three.
    for (std::size_t i = 0; i + keep < plays.size(); ++i) fs::remove(plays[i], ec);
}

}  // namespace

fs::path recordingsFolder(const fs::path& data)
{
    return data / "recordings";
}

fs::path newRecordingFile(const fs::path& data)
{
    const fs::path folder = recordingsFolder(data);
    fs::create_directories(folder);
    // One fewer than the limit, as the play about to start makes the tenth.
    removeOldest(folder, false, kRecordingsKept - 1);
    removeOldest(folder, true, kRecordingsKept);
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // UTC keeps the names in order when local clocks change; the process id tells apart two copies
    // started in the same second.
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return folder / ("play-" + std::string(stamp) + "-" + std::to_string(::getpid()) + ".rec");
}

fs::path keptName(const fs::path& recording)
{
    if (isKept(recording)) return recording;
    return recording.parent_path() / (recording.stem().string() + kKept + recording.extension().string());
}

fs::path keptPlayToGoFor(const fs::path& recording)
{
    if (isKept(recording)) return {};
    const std::vector<fs::path> kept = playsIn(recording.parent_path(), true);
    // With ten kept the index is 0, the oldest; with nine there is room and nothing goes.
    return kept.size() >= kRecordingsKept ? kept[kept.size() - kRecordingsKept] : fs::path();
}

fs::path keepRecording(const fs::path& recording)
{
    const fs::path kept = keptName(recording);
    if (kept == recording) return recording;
    std::error_code ec;
    fs::rename(recording, kept, ec);
    if (ec) return recording;
    // Trimmed after the move, so this play is counted among the ten.
    removeOldest(recording.parent_path(), true, kRecordingsKept);
    return kept;
}

}  // namespace escort
