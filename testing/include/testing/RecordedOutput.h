// The one switch for outputs that tests compare with a recorded file (the engine's golden files, the
// reviewed outlines of the windows on screen): with SUITE_UPDATE_RECORDED=1 in the environment each such
// test writes what it produced over its recorded file, so a deliberate change regenerates them for
// review instead of being copied by hand.
#pragma once

#include <platform/core/File.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace platform::testing {

inline constexpr const char* updateRecordedVariable = "SUITE_UPDATE_RECORDED";

inline bool updatingRecorded()
{
    return std::getenv(updateRecordedVariable) != nullptr;
}

// What the test compares `produced` with: the recorded file's contents ("" when there is none), which
// with the switch on are `produced`, written there first.
inline std::string recordedOutput(const std::filesystem::path& path, std::string_view produced)
{
    if (updatingRecorded()) {
        auto written = platform::File::writeAtomically(path, produced);
        EXPECT_TRUE(written) << "cannot write " << path << ": " << written.error().describe();
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace platform::testing
