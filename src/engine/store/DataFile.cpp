/*
 * Opens a data file through the caller's callback so that a damaged one is moved aside instead of
 * being overwritten. The path is checked first without following links, then copied if journals
 * lie beside it, and only then opened. FileDamage from the callback leads to the move and one more
 * opening; its other standard exceptions become CannotWrite.
 */
#include "engine/store/DataFile.h"

#include <system_error>

namespace escort {

namespace fs = std::filesystem;

namespace {

// SQLite's write-ahead log and that log's index. The log can hold committed changes that the main
// file lacks, so they are moved and copied together with it.
constexpr const char* kJournals[] = {"-wal", "-shm"};

// Appends to the name itself, where operator/ would add a path component: save.db becomes
// save.db-wal.
fs::path withSuffix(const fs::path& file, const std::string& suffix)
{
    fs::path p = file;
    p += suffix;
    return p;
}

// The first number not taken: with .damaged-1 present it gives .damaged-2. A dangling link counts
// as taken, because the link itself is looked at.
fs::path freeDamagedName(const fs::path& file)
{
    for (int n = 1;; ++n) {
        const fs::path aside = withSuffix(file, ".damaged-" + std::to_string(n));
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(aside, ec))) return aside;
    }
}

// Renames FROM and whichever of its journals exist to TO and TO's journals.
void moveWithJournals(const fs::path& from, const fs::path& to)
{
    // The main file goes first, so if this rename fails nothing has moved.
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
    return CarefulOpening{what, oneLine(std::move(reason)), std::move(aside)};
}

}  // namespace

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

CarefulOpening openCarefully(const fs::path& file, const std::function<void()>& open)
{
    using Outcome = CarefulOpening::Outcome;
    std::error_code ec;
    // A missing file is no error: it passes the checks and is left for open() to deal with.
    const fs::file_status found = fs::symlink_status(file, ec);
    if (fs::is_symlink(found)) return outcome(Outcome::Refused, "it is a symbolic link");
    bool journals = false;
    for (const char* journal : kJournals) {
        const fs::file_status status = fs::symlink_status(withSuffix(file, journal), ec);
        if (fs::is_symlink(status))
            return outcome(Outcome::Refused, std::string("its ") + journal + " is a symbolic link");
        if (fs::exists(status) && !fs::is_regular_file(status))
            return outcome(Outcome::CannotWrite, std::string("its ") + journal + " is not a file");
        journals = journals || fs::exists(status);
    }

    // A killed game's log is folded into the file as soon as SQLite opens it: copy the three
    // first, to keep aside as they were should the file turn out damaged.
    const fs::path asFound = withSuffix(file, ".as-found");
    // Without journals there is no log to fold in, so the file itself can be renamed later and the
    // cost of a copy is spared.
    const bool copied = fs::is_regular_file(found) && journals;
    if (copied) {
        try {
            fs::copy_file(file, asFound, fs::copy_options::overwrite_existing);
            for (const char* journal : kJournals)
                if (fs::exists(withSuffix(file, journal)))
                    fs::copy_file(
                        withSuffix(file, journal), withSuffix(asFound, journal), fs::copy_options::overwrite_existing);
        } catch (const fs::filesystem_error& e) {
            removeWithJournals(asFound);
            // Stops before open() has run, so the file and its log are still as found.
            return outcome(Outcome::CannotWrite, e.code().message());
        }
    }

    std::string damage;
    if (fs::exists(found) && !fs::is_regular_file(found)) {
        // A folder in the file's place, for instance, is moved aside without open() being called
        // on it.
        damage = "it is not a file";
    } else {
        try {
            open();
            if (copied) removeWithJournals(asFound);
            return outcome(Outcome::Opened, "");
        } catch (const FileDamage& e) {
            damage = e.what();
        } catch (const std::exception& e) {
            if (copied) removeWithJournals(asFound);
            return outcome(Outcome::CannotWrite, e.what());
        }
    }

    fs::path aside;
    try {
        if (copied) {
            // The copy takes the damaged name, since open() may have changed the original. The
            // original is removed only after that, so a failed rename does not cost it.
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
        open();
    } catch (const std::exception& e) {
        // Damage reported on this second try also ends here, so the opening cannot loop.
        return outcome(Outcome::CannotWrite, e.what());
    }
    return outcome(Outcome::OpenedAfresh, damage, aside);
}

}  // namespace escort
