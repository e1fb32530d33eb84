#pragma once

// A game run as a child that a test watches as it plays, to stop it at a moment of its run
// (SIGSTOP), change something under it, and let it go on.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

#include "Child.h"
#include "support/TraceReader.h"

namespace escort::test {

class Watched {
public:
    Watched(const std::vector<std::string>& args, const std::filesystem::path& work)
        : trace_(work / "trace.jsonl"), err_(work / "stderr.txt")
    {
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--trace", trace_.string()});
        child_ = std::make_unique<Child>(all, work / "stdout.txt", err_);
    }
    // Waits until `seen` holds of the trace's lines and standard error, then stops the game.
    bool stopWhen(const std::function<bool(const std::vector<nlohmann::json>&, const std::string&)>& seen)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        GrowingTrace trace;
        while (std::chrono::steady_clock::now() < until) {
            if (seen(trace.read(readWholeFile(trace_)), readWholeFile(err_))) {
                ::kill(pid(), SIGSTOP);
                return true;
            }
            if (!child_->running()) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return false;
    }
    void goOn() const { ::kill(pid(), SIGCONT); }
    void kill() const { child_->kill(); }
    Ending end() { return child_->wait(); }
    std::vector<nlohmann::json> lines() const { return traceLines(readWholeFile(trace_)); }
    std::string err() const { return readWholeFile(err_); }

private:
    pid_t pid() const { return child_->pid(); }
    std::filesystem::path trace_, err_;
    std::unique_ptr<Child> child_;
};

inline bool has(const std::vector<nlohmann::json>& lines, const std::string& event)
{
    return countEvents(lines, event) > 0;
}

}  // namespace escort::test
