// The manuals window on a display of the test's own, as the kit has it and as a person sees it: each
// manual button's picture reaches the screen and stands out from the window's ground.
#include "BooklampTestSupport.h"
#include "PointerClick.h"
#include "WindowedTest.h"

#include <booklampui/BooklampMainInterface.h>
#include <booklampui/CBaseButtonView.h>
#include <booklamp/CModelInfoManager.h>

#include <platform/core/Bundle.h>
#include <platform/ui/Application.h>
#include <platform/ui/Backend.h>
#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/Button.h>
#include <platform/ui/Image.h>
#include <platform/ui/ShownLayoutCheck.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <testing/FreshShared.h>

namespace booklamp_test {
namespace {

double distance(const platform::ui::Color& a, const platform::ui::Color& b)
{
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}

// The button's picture on the screen: where its image is opaque in the book's place (left of the
// caption), the screen shows the image's colour; and the picture is no copy of the ground beside it.
void expectPictureOnScreen(const platform::ui::BitmapImageRep& screen, double contentHeight, const CBaseButtonView& button)
{
    SCOPED_TRACE(button.identifier());
    const bool focused = CModelInfoManager::sharedManager()->manualButtonFocus() == button.mButtonOrder();
    const auto& image = focused || button.mIsHighlighted() ? button.mManualButtonOnImage() : button.mManualButtonOffImage();
    ASSERT_TRUE(image);
    auto picture = image->bestRepresentation(image->size().width);
    ASSERT_TRUE(picture);
    const auto frame = button.frame();
    // The screenshot holds the window's bar above its content.
    const double top = double(screen.pixelsHigh()) - contentHeight + (contentHeight - frame.maxY());
    const auto ground = screen.colorAt(std::uint32_t(frame.x - 4), std::uint32_t(top + frame.height / 2));
    int matching = 0, standingOut = 0, compared = 0;
    for (std::uint32_t y = 2; y + 2 < std::uint32_t(frame.height); y += 3) {
        for (std::uint32_t x = 2; x < 44; x += 3) {
            auto want = picture->colorAt(x, y);
            if (want.alpha < 0.99)
                continue;
            auto seen = screen.colorAt(std::uint32_t(frame.x) + x, std::uint32_t(top) + y);
            ++compared;
            matching += distance(seen, want) < 0.1;
            standingOut += distance(seen, ground) > 0.15;
        }
    }
    ASSERT_GT(compared, 0);
    EXPECT_GT(matching, compared * 9 / 10) << "the picture is not what the screen shows";
    EXPECT_GT(standingOut, compared / 10) << "the picture does not stand out from the ground";
}

[[maybe_unused]] auto* const g_environment = ::testing::AddGlobalTestEnvironment(new platform::ui::gtk::test::WindowedEnvironment);

// The program started over the demo model's manuals (and those of the other models named), with its own
// texts, as a person sees them.
class BooklampOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::FreshShared<platform::ui::Application>::renew();
        auto bundle = platform::Bundle::open(std::filesystem::path(SUITE_BUNDLE_DIR) / "Booklamp.app");
        ASSERT_TRUE(bundle) << bundle.error();
        platform::Bundle::setMain(*bundle);
        m_sandbox.emplace("EN");
    }
    void TearDown() override
    {
        m_interface.reset();
        m_sandbox.reset();
        platform::RunLoop::main().runUntilIdle();
        platform::testing::FreshShared<platform::ui::Application>::end();
        platform::Bundle::setMain(nullptr);
    }

    platform::ui::Window* launch(const std::vector<std::string>& otherModels = {})
    {
        auto& sandbox = *m_sandbox;
        std::filesystem::copy_file(SUITE_SOURCE_DIR "/manuals/app/resources/LOCALIZE.XML", sandbox.root() / "LOCALIZE.XML",
            std::filesystem::copy_options::overwrite_existing);
        for (const char* type : { "opeg", "useg", "netg", "admg", "navg" })
            sandbox.addManual("NV-Demo 300", type, "EN", "NVDEMO300");
        for (const auto& model : otherModels)
            sandbox.addManual(model, "opeg", "EN", model);
        // Texts fitted to their places in the fonts the screen draws them with, as the program does.
        sandbox.measureTextsWith(&BooklampMainInterface::measureText);
        sandbox.restart();
        auto interface = BooklampMainInterface::load();
        EXPECT_TRUE(interface) << interface.error();
        if (!interface)
            return nullptr;
        m_interface = std::move(*interface);
        auto* window = m_interface->mainController()->mMainWindow().get();
        window->makeKeyAndOrderFront();
        platform::ui::Application::shared().finishLaunching();
        return window;
    }

    std::optional<BooklampSandbox> m_sandbox;
    std::unique_ptr<BooklampMainInterface> m_interface;
};

TEST_F(BooklampOnScreen, TheManualsWindowIsShownAsTheKitHasIt)
{
    {
        auto* launched = launch();
        ASSERT_NE(launched, nullptr);
        auto& window = *launched;

        ASSERT_TRUE(platform::ui::gtk::test::waitUntilShown(window));
        auto shown = platform::ui::Backend::current()->shownOutline(window);
        ASSERT_TRUE(shown) << shown.error();
        EXPECT_EQ(*shown, platform::ui::outlineViewTree(window));
        EXPECT_TRUE(platform::ui::gtk::test::keepScreenshot(window, "Booklamp"));
        auto png = platform::ui::Backend::current()->snapshotPNG(window);
        ASSERT_TRUE(png) << png.error();
        auto screen = platform::ui::BitmapImageRep::withPNGData(*png);
        ASSERT_TRUE(screen) << screen.error();
        for (const char* name : { "button0", "button1", "button2", "button3", "button4" }) {
            auto* button = window.findView<CBaseButtonView>(name);
            ASSERT_NE(button, nullptr) << name;
            expectPictureOnScreen(**screen, window.contentView()->frame().height, *button);
            // Every caption of these manuals fits its button at the largest size, so all read alike.
            for (const auto& drawn : button->drawRect()) {
                if (drawn.kind == BLDrawOperation::Kind::Text) {
                    EXPECT_EQ(drawn.font.size, 22) << drawn.text;
                }
            }
        }
        auto* selectProduct = window.findView<platform::ui::Button>("selectProduct");
        ASSERT_NE(selectProduct, nullptr);
        EXPECT_EQ(selectProduct->font().size, 15) << "the product button's title fits at its largest size";
        platform::ui::ShownLayoutRules rules;
        rules.pictureInEveryImageView = false;
        EXPECT_EQ(platform::ui::shownLayoutProblems(window, rules), std::vector<std::string> {});
        window.close();
        platform::RunLoop::main().runUntilIdle();
    }
}

// With the manuals of more than one model, the model picker opens as a sheet centred above the manuals
// window, from a person's click on the product button; the window takes no click while it is open, a
// person's click on its Cancel closes it, and the window takes clicks again.
TEST_F(BooklampOnScreen, TheModelPickerOpensCentredAboveTheManualsWindow)
{
    auto* launched = launch({ "NV-Demo 500" });
    ASSERT_NE(launched, nullptr);
    auto& window = *launched;
    ASSERT_TRUE(platform::ui::gtk::test::waitUntilShown(window));
    auto parent = platform::ui::gtk::test::screenPlacement(window);
    ASSERT_TRUE(parent);

    ASSERT_TRUE(platform::ui::gtk::test::clickPointerOnView(window, "selectProduct"));
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return window.attachedSheet() != nullptr; }, platform::ui::gtk::test::screenWait))
        << "the product button opened no picker";
    auto& picker = *window.attachedSheet();
    ASSERT_TRUE(platform::ui::gtk::test::waitUntilShown(picker));
    auto shown = platform::ui::gtk::test::screenPlacement(picker);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(platform::ui::gtk::test::opensCentredAbove(*shown, *parent)) << "the model picker";
    EXPECT_TRUE(platform::ui::gtk::test::framedAsADialog(*shown)) << "the model picker";
    // Opened by a person's click, it is where their keys go next.
    if (platform::ui::gtk::test::underAWindowManager()) {
        EXPECT_TRUE(platform::RunLoop::main().runUntil(
            [&] {
                auto now = platform::ui::gtk::test::screenPlacement(picker);
                return now && now->active;
            },
            platform::ui::gtk::test::screenWait))
            << "the window manager did not make the picker the active window";
    }
    EXPECT_TRUE(platform::ui::gtk::test::keepScreenScreenshot({ *parent, *shown }, "Booklamp-ModelPicker"));
    EXPECT_EQ(platform::ui::shownLayoutProblems(picker), std::vector<std::string> {}) << "the model picker as a person sees it";

    // A click on a manual behind the picker opens nothing; the click on Cancel after it, which reaches the
    // program after it through the server, closes the picker.
    ASSERT_TRUE(platform::ui::gtk::test::clickPointerOnView(window, "button0"));
    ASSERT_TRUE(platform::ui::gtk::test::clickPointerOnView(picker, "cancel"));
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return window.attachedSheet() == nullptr; }, platform::ui::gtk::test::screenWait))
        << "the picker's Cancel takes no click";
    EXPECT_EQ(m_sandbox->opener().requested(), std::vector<std::string> {}) << "a click behind the picker came through";

    // Once it has closed, the window takes a person's click again.
    ASSERT_TRUE(platform::ui::gtk::test::clickPointerOnView(window, "button0"));
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return !m_sandbox->opener().requested().empty(); }, platform::ui::gtk::test::screenWait))
        << "the manuals window takes no click after the picker";
    window.close();
}

} // namespace
} // namespace booklamp_test
