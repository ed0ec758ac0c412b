// The manuals window and its product sheet on a display of the test's own, as the kit has them.
#include "BooklampTestSupport.h"
#include "WindowedTest.h"

#include <booklampui/BooklampMainInterface.h>

#include <platform/core/Bundle.h>
#include <platform/ui/Application.h>
#include <platform/ui/Backend.h>
#include <platform/ui/ShownLayoutCheck.h>

#include <filesystem>

namespace booklamp_test {
namespace {

[[maybe_unused]] auto* const g_environment = ::testing::AddGlobalTestEnvironment(new platform::ui::gtk::test::WindowedEnvironment);

TEST(BooklampOnScreen, TheManualsWindowIsShownAsTheKitHasIt)
{
    platform::ui::Application::resetShared();
    auto bundle = platform::Bundle::open(std::filesystem::path(SUITE_BUNDLE_DIR) / "Booklamp.app");
    ASSERT_TRUE(bundle) << bundle.error();
    platform::Bundle::setMain(*bundle);
    {
        // The program's own texts over the demo model's manuals, as a person sees them.
        BooklampSandbox sandbox("EN");
        std::filesystem::copy_file(SUITE_SOURCE_DIR "/manuals/app/resources/LOCALIZE.XML", sandbox.root() / "LOCALIZE.XML",
            std::filesystem::copy_options::overwrite_existing);
        for (const char* type : { "opeg", "useg", "netg", "admg", "navg" })
            sandbox.addManual("NV-Demo 300", type, "EN", "NVDEMO300");
        sandbox.restart();
        auto interface = BooklampMainInterface::load();
        ASSERT_TRUE(interface) << interface.error();
        auto& window = *(*interface)->mainController()->mMainWindow();
        window.makeKeyAndOrderFront();
        platform::ui::Application::shared().finishLaunching();

        ASSERT_TRUE(platform::ui::gtk::test::waitUntilShown(window));
        auto shown = platform::ui::Backend::current()->shownOutline(window);
        ASSERT_TRUE(shown) << shown.error();
        EXPECT_EQ(*shown, platform::ui::outlineViewTree(window));
        EXPECT_TRUE(platform::ui::gtk::test::keepScreenshot(window, "Booklamp"));
        platform::ui::ShownLayoutRules rules;
        rules.pictureInEveryImageView = false;
        EXPECT_EQ(platform::ui::shownLayoutProblems(window, rules), std::vector<std::string> {});
        window.close();
        platform::RunLoop::main().runUntilIdle();
    }
    platform::ui::Application::resetShared();
    platform::Bundle::setMain(nullptr);
}

} // namespace
} // namespace booklamp_test
