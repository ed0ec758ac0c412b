// Shared set-up of the shell's view tests: a fresh application and sequencer, the virtual clock, the
// shell's layouts, and test-mode settings that point the resource tree at the sample medium.
#pragma once

#include <testing/assistant/ShellTestSupport.h>

#include <torvane/ZULAppManager.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULGoogleAnalyticsManager.h>
#include <torvane/ZULNetSetupManager.h>
#include <torvane/ZULPageRegistry.h>
#include <torvane/ZULSequenceManager.h>
#include <torvane/ZULViewClasses.h>

#include <tessel/QBDebugObject.h>

#include <platform/core/Clock.h>
#include <platform/core/RunLoop.h>
#include <platform/core/TestHook.h>
#include <platform/ui/Application.h>
#include <platform/ui/Layout.h>
#include <platform/ui/Workspace.h>

#include <testing/FreshShared.h>

#include <gtest/gtest.h>

#include <optional>

namespace shelltest {

inline const std::filesystem::path layoutFolder = SHELL_LAYOUTS;
inline const std::filesystem::path testData = SHELL_TEST_DATA;

// Test-mode settings with the sample medium (or `medium`) as the resource tree, plus `extra`.
inline platform::Value settingsWithMedium(
    const std::filesystem::path& medium = sampleMedium, platform::Value extra = platform::Value::dictionary())
{
    auto settings = extra.deepCopy();
    settings.set("CDPath", medium.string());
    settings.set("LanguageCode", "EN");
    return settings;
}

// A fresh sequencer for the next case, keeping the bundle's and the analytics' clients that the test put
// in the services of the one before.
inline void resetSequencerKeepingClients()
{
    auto& kept = ZULSequenceManager::sharedManager()->services();
    auto client = kept.get<ZULNetSetupManager>();
    auto analytics = kept.get<ZULGoogleAnalyticsManager>();
    platform::testing::FreshShared<ZULSequenceManager>::renew();
    auto& services = ZULSequenceManager::sharedManager()->services();
    services.set(client);
    services.set(analytics);
}

// Counts what a page tells the main area.
class PageListener : public ZULBaseViewControllerDelegate {
public:
    void viewControllerDidFinish(ZULBaseViewController&) override { ++finished; }
    void viewControllerDidChange(ZULBaseViewController&) override { ++changed; }
    int finished = 0;
    int changed = 0;
};

class ShellUITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::FreshShared<platform::ui::Application>::renew();
        platform::ui::Workspace::shared().reset();
        platform::ui::Layout::addSearchFolder(layoutFolder);
        ZULViewClasses::registerClasses();
        useSettings(settingsWithMedium());
        platform::testing::FreshShared<ZULSequenceManager>::renew();
        ZULSequenceManager::sharedManager()->services().set<ZULNetSetupManager>(std::make_shared<ZULNetSetupManager>());
        ZULAppManager::sharedManager()->setWindow(nullptr);
    }
    void TearDown() override
    {
        platform::RunLoop::current().runUntilIdle();
        ZULAppManager::sharedManager()->setWindow(nullptr);
        ZULPageRegistry::unregisterAll();
        ZULSequenceManager::sharedManager()->services().set<ZULNetSetupManager>(nullptr);
        platform::testing::FreshShared<ZULSequenceManager>::end();
        settingsScope().reset();
        platform::testing::FreshShared<ZULCDResourceManager>::end();
        platform::ui::Layout::removeSearchFolder(layoutFolder);
        platform::testing::FreshShared<platform::ui::Application>::end();
    }

    static void useSettings(platform::Value settings)
    {
        settingsScope().reset();
        settingsScope().emplace(std::make_shared<QBDebugObject>(std::move(settings)));
        platform::testing::FreshShared<ZULCDResourceManager>::renew();
    }
    // The test-mode settings of the running test, until the next useSettings() or the test's end.
    static std::optional<platform::TestHook<QBDebugObject>::Scoped>& settingsScope()
    {
        static std::optional<platform::TestHook<QBDebugObject>::Scoped> scope;
        return scope;
    }

    platform::ScopedVirtualClock m_clock;
};

} // namespace shelltest
