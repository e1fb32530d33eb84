/*
 * Opens a data file for writing so that a damaged one is set aside instead of lost. Links and
 * obstacles are dealt with before the caller's open function runs; after that, the type of
 * exception it throws decides whether the file is replaced or left in place. The -wal and -shm
 * journals are moved, copied and removed along with their file, because SQLite finds them by name.
 * Failures in openCarefully's own file steps become an outcome with a one-line reason, while the
 * two keepAside functions let theirs escape.
 */
#include "engine/store/DataFile.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace escort {

namespace fs = std::filesystem;

namespace {

constexpr const char* kJournals[] = {"-wal", "-shm"};

std::string userName(uid_t uid)
{
    passwd entry{};
    passwd* found = nullptr;
    char buffer[1024];
    // The call can succeed and still find nobody, which leaves found null. That case, like an
    // entry too long for the buffer, falls back to the number, as in "user 1000".
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) return found->pw_name;
    return "user " + std::to_string(uid);
}

// Why this process may not write a regular file, in the player's words; none when it may (or
// when the whole file system may not be written, which the folder says).
std::optional<InTheWay> whyNotWritable(const fs::path& file, const std::string& what)
{
    struct stat found { };
    // A missing file or one of another kind gives no reason here; callers judge those themselves.
    // lstat looks at a link rather than its target.
    if (::lstat(file.c_str(), &found) != 0 || !S_ISREG(found.st_mode)) return std::nullopt;
    if (::access(file.c_str(), W_OK) == 0 || errno == EROFS) return std::nullopt;
    const std::string me = userName(::geteuid()), name = file.string();
    // Ownership is tested before the mode, because chmod is of no use to a player who does not own
    // the file.
    if (found.st_uid != ::geteuid())
        return InTheWay{what + " belongs to " + userName(found.st_uid) + ", and the game plays as " + me,
            "it is given to " + me + " (chown " + me + " " + name + ")"};
    if ((found.st_mode & S_IWUSR) == 0) {
        char mode[8];
        // The mask keeps the permission bits and drops the file type, so a read-only file shows as
        // 0444.
        std::snprintf(mode, sizeof mode, "%04o", unsigned(found.st_mode & 07777));
        if ((found.st_mode & S_IRUSR) == 0)
            return InTheWay{
                what + " may be neither read nor written (mode " + mode + ")", "it may be (chmod u+rw " + name + ")"};
        return InTheWay{what + " may only be read (mode " + mode + ")", "it may be written (chmod u+w " + name + ")"};
    }
    // The owner and the owner's write bit are both right and access still refuses, so no command
    // is suggested.
    return InTheWay{"this user may not write " + what, "this user may write " + name};
}

fs::path withSuffix(const fs::path& file, const std::string& suffix)
{
    fs::path p = file;
    p += suffix;
    return p;
}

fs::path freeDamagedName(const fs::path& file)
{
    // Takes the first free number: with .damaged-1 present the answer is .damaged-2.
    // symlink_status makes even a dangling link count as taken, so a rename does not replace it.
    for (int n = 1;; ++n) {
        const fs::path aside = withSuffix(file, ".damaged-" + std::to_string(n));
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(aside, ec))) return aside;
    }
}

// Renames FROM and whichever of its journals exist to TO and TO's journals.
void moveWithJournals(const fs::path& from, const fs::path& to)
{
    // The main file moves first, so if this throws, the journals are still beside it under their
    // old names.
    fs::rename(from, to);
    for (const char* journal : kJournals) {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(withSuffix(from, journal), ec)))
            fs::rename(withSuffix(from, journal), withSuffix(to, journal));
    }
}

void removeWithJournals(const fs::path& file) noexcept
{
    std::error_code ignored;
    fs::remove(file, ignored);
    for (const char* journal : kJournals) fs::remove(withSuffix(file, journal), ignored);
}

CarefulOpening outcome(CarefulOpening::Outcome what, std::string reason, fs::path aside = {})
{
    return CarefulOpening{what, oneLine(std::move(reason)), "", std::move(aside)};
}

CarefulOpening inTheWay(const InTheWay& found)
{
    return CarefulOpening{CarefulOpening::Outcome::InTheWay, oneLine(found.why), oneLine(found.fix), {}};
}

}  // namespace

std::string kindOfFile(const fs::path& file)
{
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    switch (status.type()) {
    case fs::file_type::directory:
        return "a folder";
    case fs::file_type::symlink:
        return "a symbolic link";
    case fs::file_type::fifo:
        return "a pipe";
    case fs::file_type::socket:
        return "a socket";
    case fs::file_type::block:
    case fs::file_type::character:
        return "a device";
    default:
        return "something other than a file";
    }
}

std::optional<InTheWay> whatIsInTheWay(const fs::path& file)
{
    if (auto why = whyNotWritable(file, "it")) return why;
    for (const char* journal : kJournals) {
        const fs::path path = withSuffix(file, journal);
        const std::string name = "its journal " + path.filename().string();
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(path, ec);
        // Links are passed over here because openCarefully and CopyFile::open turn them away
        // before they ask.
        if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_symlink(status))
            return InTheWay{name + " is " + kindOfFile(path) + ", not a file",
                "it is moved out of the way (the game removes nothing it did not make: mv " + path.string() + " " +
                    path.string() + ".aside)"};
        if (auto why = whyNotWritable(path, name)) return why;
    }
    return std::nullopt;
}

std::string oneLine(std::string reason)
{
    for (char& c : reason)
        if (c == '\n' || c == '\r') c = ' ';
    return reason;
}

fs::path keepDamagedFileAside(const fs::path& file)
{
    const fs::path aside = freeDamagedName(file);
    moveWithJournals(file, aside);
    return aside;
}

fs::path keepStaleJournalsAside(const fs::path& file)
{
    fs::path aside;
    // Both names must be free so that the pair keeps one number: a lone .stale-1-shm is enough to
    // move on to 2.
    for (int n = 1;; ++n) {
        aside = withSuffix(file, ".stale-" + std::to_string(n));
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(withSuffix(aside, "-wal"), ec)) &&
            !fs::exists(fs::symlink_status(withSuffix(aside, "-shm"), ec)))
            break;
    }
    for (const char* journal : kJournals) {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(withSuffix(file, journal), ec)))
            fs::rename(withSuffix(file, journal), withSuffix(aside, journal));
    }
    return withSuffix(aside, "-wal");
}

CarefulOpening openCarefully(const fs::path& file, const std::function<void()>& open)
{
    using Outcome = CarefulOpening::Outcome;
    std::error_code ec;
    // This status is taken once, before open can create or change the file, and the later
    // decisions rest on it.
    const fs::file_status found = fs::symlink_status(file, ec);
    if (fs::is_symlink(found)) return outcome(Outcome::Refused, "it is a symbolic link");
    bool journals = false;
    for (const char* journal : kJournals) {
        const fs::file_status status = fs::symlink_status(withSuffix(file, journal), ec);
        if (fs::is_symlink(status))
            return outcome(Outcome::Refused, std::string("its ") + journal + " is a symbolic link");
        journals = journals || fs::exists(status);
    }
    if (const auto found = whatIsInTheWay(file)) return inTheWay(*found);

    // A killed game's log is folded into the file as soon as SQLite opens it: copy the three
    // first, to keep aside as they were should the file turn out damaged.
    const fs::path asFound = withSuffix(file, ".as-found");
    // Without journals there is no log to fold in, so no copy is made and the file itself can be
    // moved aside later.
    const bool copied = fs::is_regular_file(found) && journals;
    if (copied) {
        try {
            // Overwriting lets a leftover .as-found from an interrupted run be replaced instead of
            // blocking this one.
            fs::copy_file(file, asFound, fs::copy_options::overwrite_existing);
            for (const char* journal : kJournals)
                if (fs::exists(withSuffix(file, journal)))
                    fs::copy_file(
                        withSuffix(file, journal), withSuffix(asFound, journal), fs::copy_options::overwrite_existing);
        } catch (const fs::filesystem_error& e) {
            // Half a set of copies is of no use, and open has not run yet, so the original is
            // exactly as it was.
            removeWithJournals(asFound);
            return outcome(Outcome::CannotWrite, e.code().message());
        }
    }

    std::string damage;
    // A folder or a pipe never reaches open; it is handled as damage and moved aside under a new
    // name.
    if (fs::exists(found) && !fs::is_regular_file(found)) {
        damage = "it is not a file";
    } else {
        // The two specific types must be caught before std::exception, which is a base of both and
        // would turn damage into a mere failure to write.
        try {
            open();
            if (copied) removeWithJournals(asFound);
            return outcome(Outcome::Opened, "");
        } catch (const FileDamage& e) {
            damage = e.what();
        } catch (const FileNotWritable& e) {
            if (copied) removeWithJournals(asFound);
            return inTheWay(e.inTheWay());
        } catch (const std::exception& e) {
            if (copied) removeWithJournals(asFound);
            return outcome(Outcome::CannotWrite, e.what());
        }
    }

    fs::path aside;
    try {
        if (copied) {
            // The copies take the damaged name and the originals, which open may have altered, are
            // removed only once that has worked: save.db.as-found-wal becomes
            // save.db.damaged-1-wal, then save.db and its journals go.
            aside = freeDamagedName(file);
            moveWithJournals(asFound, aside);
            removeWithJournals(file);
        } else {
            aside = keepDamagedFileAside(file);
        }
    } catch (const std::exception& e) {
        if (copied) removeWithJournals(asFound);
        return outcome(Outcome::CannotWrite, std::string("the damaged file could not be moved aside: ") + e.what());
    }
    try {
        // The name is free now, so open starts a new file. Whatever it throws this time, damage
        // included, is reported as a failure to write, with no third try.
        open();
    } catch (const std::exception& e) {
        return outcome(Outcome::CannotWrite, e.what());
    }
    // The reason is what was wrong with the old file, although the new one is open and usable.
    return outcome(Outcome::OpenedAfresh, damage, aside);
}

}  // namespace escort
