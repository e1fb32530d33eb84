#pragma once

// Runs the built `escort` command and captures what it prints.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace escort::test {

struct CommandResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error
};

// A shell command line, its standard error with its output.
inline CommandResult runCommand(const std::string& commandLine)
{
    CommandResult result;
    const std::string command = commandLine + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline CommandResult runEscort(const std::string& arguments)
{
    return runCommand(std::string(ESCORT_BINARY) + " " + arguments);
}

inline std::filesystem::path freshFolder(const std::string& name)
{
    const auto folder = std::filesystem::temp_directory_path() / ("escort-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace escort::test
