/*
 * Collects the files saved under a folder tree from inotify's queue. The constructor puts one
 * watch on each folder and notes its path by watch number; saved() drains the queue and uses that
 * number to turn each event's bare name back into a full path.
 */
#include "engine/app/AssetWatch.h"

#include <algorithm>
#include <system_error>

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace escort {

namespace fs = std::filesystem;

#ifdef __linux__

AssetWatch::AssetWatch(const fs::path& folder)
{
    descriptor_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor_ < 0) return;
    watchFolder(folder);
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec)) watchFolder(it->path());
}

AssetWatch::~AssetWatch()
{
    if (descriptor_ >= 0) ::close(descriptor_);
}

void AssetWatch::watchFolder(const fs::path& folder)
{
    // IN_CREATE is asked for so that new folders are noticed; a new file counts only once it is
    // closed after writing or moved in.
    const int watch = ::inotify_add_watch(descriptor_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE);
    if (watch >= 0) folders_[watch] = folder;
}

std::vector<fs::path> AssetWatch::saved()
{
    std::vector<fs::path> files;
    if (descriptor_ < 0) return files;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(descriptor_, buffer, sizeof buffer);
        // The descriptor does not block, so an empty queue makes read fail and ends the loop.
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Records vary in length: a header, then len bytes of name. Stepping on first lets
            // every continue below reach the next record.
            at += ssize_t(sizeof(inotify_event) + event->len);
            const auto folder = folders_.find(event->wd);
            if (folder == folders_.end() || event->len == 0) continue;
            const fs::path path = folder->second / event->name;
            if (event->mask & IN_ISDIR) {
                if (event->mask & (IN_CREATE | IN_MOVED_TO)) watchFolder(path);
                continue;
            }
            if (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) files.push_back(path);
        }
    }
    // unique() drops only neighbouring repeats, so the sort must come first.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

#else

AssetWatch::AssetWatch(const fs::path&) { }
AssetWatch::~AssetWatch() = default;
void AssetWatch::watchFolder(const fs::path&) { }
std::vector<fs::path> AssetWatch::saved()
{
    return {};
}

#endif

}  // namespace escort
