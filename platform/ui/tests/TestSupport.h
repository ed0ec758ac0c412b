// Shared set-up of the view kit's tests: a fresh application, the virtual clock and the data folder.
#pragma once

#include <platform/core/Clock.h>
#include <platform/core/File.h>
#include <platform/core/RunLoop.h>
#include <platform/ui/Application.h>
#include <platform/ui/Layout.h>
#include <platform/ui/Workspace.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <testing/FreshShared.h>

namespace platform::ui::test {

// Gives the kit's tests their data files and a fixture that starts each test with a new
// application, a reset workspace and the data folder on the layout search path.
inline std::filesystem::path dataFolder() { return std::filesystem::path(SUITE_SOURCE_DIR) / "platform/ui/tests/data"; }

inline std::string readData(const std::string& name)
{
    // A failed read gives an empty string and reports nothing, so a wrong name shows up only in
    // the caller's own checks.
    auto text = File::read(dataFolder() / name, 1 << 20);
    return text ? *text : std::string();
}

class KitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::FreshShared<platform::ui::Application>::renew();
        Workspace::shared().reset();
        Layout::addSearchFolder(dataFolder());
    }
    void TearDown() override
    {
        // Work still posted runs first, while the search folder and the application are there.
        RunLoop::current().runUntilIdle();
        Layout::removeSearchFolder(dataFolder());
        platform::testing::FreshShared<platform::ui::Application>::end();
    }

    // As a member it outlives TearDown, so the last run of the loop still uses the virtual clock.
    ScopedVirtualClock m_clock;
};

} // namespace platform::ui::test
