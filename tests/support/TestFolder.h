#pragma once

// A folder of the running test's own under the temporary folder, named after the test, made
// afresh: tests that run side by side never share one.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

namespace escort::test {

inline std::filesystem::path folderOfThisTest(const std::string& what)
{
    const auto folder = std::filesystem::temp_directory_path() /
        ("escort-" + what + "-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace escort::test
