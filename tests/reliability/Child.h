#pragma once

// The built `escort` binary as a child process: started with its standard output and error in
// files, waited for, or killed outright.
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace escort::test {

inline std::string readWholeFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// How a child ended: an exit code, or the signal that ended it.
struct Ending {
    int exitCode = -1;
    int signal = 0;
    bool killedByUs() const noexcept { return signal == SIGKILL; }
};

class Child {
public:
    // Runs `escort ARGS...`; standard output and error go to the two files. `prefix` goes in
    // front of the binary (e.g. a command that runs it as another user); `program` is the game
    // to run, the one built unless told.
    // `environment` goes in front of the test's own ("NAME=value" each).
    Child(const std::vector<std::string>& args, const std::filesystem::path& out, const std::filesystem::path& err,
        const std::vector<std::string>& prefix = {}, const std::string& program = ESCORT_BINARY,
        const std::vector<std::string>& environment = {})
    {
        std::vector<std::string> words = prefix;
        words.push_back(program);
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> settings = environment;
        std::vector<char*> envp;
        for (auto& setting : settings) envp.push_back(setting.data());
        for (char** inherited = environ; *inherited != nullptr; ++inherited) envp.push_back(*inherited);
        envp.push_back(nullptr);
        const int rc = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) throw std::runtime_error("cannot start " + words.front());
    }
    ~Child()
    {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool running()
    {
        if (ended_) return false;
        int status = 0;
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) record(status);
        return !ended_;
    }

    pid_t pid() const noexcept { return pid_; }

    void kill() const
    {
        if (!ended_) ::kill(pid_, SIGKILL);
    }

    Ending wait()
    {
        if (!ended_) {
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) { }
            record(status);
        }
        return ending_;
    }

private:
    void record(int status)
    {
        ended_ = true;
        if (WIFEXITED(status)) ending_.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) ending_.signal = WTERMSIG(status);
    }

    pid_t pid_ = -1;
    bool ended_ = false;
    Ending ending_;
};

// A whole run: how it ended and what it printed on each stream.
struct Finished {
    Ending ending;
    std::string out, err;
};

// A run that has not ended after `limit` is a hang: it is killed, and ends by SIGKILL.
inline Finished runToTheEnd(const std::vector<std::string>& args, const std::filesystem::path& folder,
    const std::vector<std::string>& prefix = {}, std::chrono::seconds limit = std::chrono::seconds(120),
    const std::string& program = ESCORT_BINARY)
{
    const auto out = folder / "stdout.txt", err = folder / "stderr.txt";
    Child child(args, out, err, prefix, program);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (child.running() && std::chrono::steady_clock::now() < deadline) ::usleep(500);
    child.kill();
    Finished f;
    f.ending = child.wait();
    f.out = readWholeFile(out);
    f.err = readWholeFile(err);
    return f;
}

}  // namespace escort::test
