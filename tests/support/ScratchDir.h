#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace com::ostrune::fennicrest::testing {

// A folder under the system's temporary one for the running test: "fennicrest-<kind>-<pid>-
// <test>". A parameterised test's name ("Name/0") would otherwise make a nested folder whose
// parent no removal of the path takes away.
inline std::filesystem::path ScratchDir(const std::string& kind) {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '_');
    return std::filesystem::temp_directory_path() /
           ("fennicrest-" + kind + "-" + std::to_string(::getpid()) + "-" + test);
}

}  // namespace com::ostrune::fennicrest::testing
