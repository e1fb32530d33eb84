#pragma once

// The game as a player who is not the one running the tests. Run as root, the tests play it as
// the user nobody, from a copy of the game and its assets of its own: nobody may not be able to
// enter the checkout at all (a clone in root's home). Run as anyone else, it is the game as
// built, played as that user. What the player may not write is, as root, a file root keeps; as
// anyone else, a file made read-only.
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "Child.h"
#include "engine/app/AssetsFolder.h"

namespace escort::test {

class ThePlayer {
public:
    static const ThePlayer& get()
    {
        static const ThePlayer player;
        return player;
    }

    // Empty when the player can be played as; otherwise why not.
    const std::string& unavailable() const noexcept { return unavailable_; }

    Finished run(const std::vector<std::string>& args, const std::filesystem::path& work) const
    {
        return runToTheEnd(args, work, prefix_, std::chrono::seconds(120), program_);
    }

    // Everything under `folder` (and the folder) the player's to read and write.
    void owns(const std::filesystem::path& folder) const
    {
        namespace fs = std::filesystem;
        fs::permissions(folder, fs::perms::all, fs::perm_options::add);
        if (!asRoot_) return;
        ::chown(folder.c_str(), kNobody, kNobody);
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            ::lchown(entry.path().c_str(), kNobody, kNobody);
    }
    // A file the player may read and not write; `back` gives it back.
    void mayNotWrite(const std::filesystem::path& file, bool back = false) const
    {
        namespace fs = std::filesystem;
        if (asRoot_) {
            ::chown(file.c_str(), back ? kNobody : 0, back ? kNobody : 0);
            fs::permissions(
                file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
        } else {
            fs::permissions(file, fs::perms::owner_write, back ? fs::perm_options::add : fs::perm_options::remove);
        }
    }
    // A file the player may neither read nor write.
    void mayNotOpen(const std::filesystem::path& file) const
    {
        if (asRoot_) ::chown(file.c_str(), 0, 0);
        std::filesystem::permissions(file,
            asRoot_ ? std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
                    : std::filesystem::perms::none);
    }

private:
    static constexpr uid_t kNobody = 65534;

    ThePlayer() : asRoot_(::geteuid() == 0)
    {
        namespace fs = std::filesystem;
        program_ = ESCORT_BINARY;
        if (!asRoot_) return;
        if (::access("/usr/bin/setpriv", X_OK) != 0) {
            unavailable_ = "root without setpriv to play as another user";
            return;
        }
        prefix_ = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        // The game finds its assets beside the folder of its binary.
        const fs::path copy = fs::temp_directory_path() / ("escort-the-player-" + std::to_string(::getpid()));
        fs::remove_all(copy);
        fs::create_directories(copy / "bin");
        fs::copy_file(ESCORT_BINARY, copy / "bin" / "escort");
        fs::copy(gameAssetsFolder(), copy / "assets", fs::copy_options::recursive);
        for (const fs::path& folder : {copy, copy / "bin"})
            fs::permissions(folder,
                fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                    fs::perms::others_exec);
        program_ = (copy / "bin" / "escort").string();
        copy_ = copy;
    }
    ~ThePlayer()
    {
        std::error_code ignored;
        if (!copy_.empty()) std::filesystem::remove_all(copy_, ignored);
    }

    bool asRoot_;
    std::vector<std::string> prefix_;
    std::string program_;
    std::filesystem::path copy_;
    std::string unavailable_;
};

}  // namespace escort::test
