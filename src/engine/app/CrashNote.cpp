#include "engine/app/CrashNote.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace escort {

namespace {

constexpr int kFatal[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t kSignals = sizeof kFatal / sizeof kFatal[0];

// A signal handler reads nothing but these: set before the handlers are, kept until after
// they are gone. The game's one current play.
char recordingPath[4096];
char keptPath[4096];
char makesRoomPath[4096];  // the oldest play kept apart, when ten are: empty otherwise
char line[4096 + 128];
// What each signal did before: the game dies as it would have (a core, a sanitizer's report).
struct sigaction before[kSignals];

void onCrash(int signal)
{
    // Kept apart already, after a fault, or now; then ten are kept apart still.
    const bool keptNow = ::rename(recordingPath, keptPath) == 0;
    if (keptNow && makesRoomPath[0] != '\0') ::unlink(makesRoomPath);
    const bool kept = keptNow || ::access(keptPath, F_OK) == 0;
    const char* where = kept ? keptPath : recordingPath;
    std::size_t n = 0;
    const auto add = [&](const char* text) {
        const std::size_t length = std::strlen(text);
        if (n + length < sizeof line) {
            std::memcpy(line + n, text, length);
            n += length;
        }
    };
    add("escort: the game crashed; its play up to the last frame is recorded in ");
    add(where);
    add(" (escort replay plays it)\n");
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line, n);
    for (std::size_t i = 0; i < kSignals; ++i)
        if (kFatal[i] == signal) ::sigaction(signal, &before[i], nullptr);
    std::raise(signal);
}

void copyPath(char* to, std::size_t size, const std::filesystem::path& from)
{
    std::snprintf(to, size, "%s", from.c_str());
}

}  // namespace

CrashNote::CrashNote(
    const std::filesystem::path& recording, const std::filesystem::path& keptAs, const std::filesystem::path& makesRoom)
{
    copyPath(recordingPath, sizeof recordingPath, recording);
    copyPath(keptPath, sizeof keptPath, keptAs);
    copyPath(makesRoomPath, sizeof makesRoomPath, makesRoom);
    struct sigaction note { };
    note.sa_handler = onCrash;
    sigemptyset(&note.sa_mask);
    for (std::size_t i = 0; i < kSignals; ++i) ::sigaction(kFatal[i], &note, &before[i]);
}

CrashNote::~CrashNote()
{
    for (std::size_t i = 0; i < kSignals; ++i) ::sigaction(kFatal[i], &before[i], nullptr);
}

}  // namespace escort
