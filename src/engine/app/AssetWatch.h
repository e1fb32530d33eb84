#pragma once
// Which files under a folder were saved since it was last asked. On Linux through inotify:
// asking reads what the kernel queued, without waiting, so a frame in which nothing was saved
// costs one system call. An editor that saves by writing a new file and renaming it over the
// old one counts as saving it. Where there is no inotify the watch sees nothing; a platform
// without it may poll here instead.
#include <filesystem>
#include <map>
#include <vector>

namespace escort {

class AssetWatch {
public:
    // Watches `folder` and every folder under it, those made later too.
    explicit AssetWatch(const std::filesystem::path& folder);
    ~AssetWatch();
    AssetWatch(const AssetWatch&) = delete;
    AssetWatch& operator=(const AssetWatch&) = delete;

    bool watching() const noexcept { return descriptor_ >= 0; }
    // Files written and closed, or renamed into place, since the last call: each once, sorted.
    std::vector<std::filesystem::path> saved();

private:
    void watchFolder(const std::filesystem::path& folder);

    int descriptor_ = -1;
    std::map<int, std::filesystem::path> folders_;  // by watch
};

}  // namespace escort
