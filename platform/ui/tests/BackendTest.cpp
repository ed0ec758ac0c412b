// The choice of back end at start, and the outline a windowed back end is compared with.
#include "TestSupport.h"

#include <platform/ui/Backend.h>
#include <platform/ui/Box.h>
#include <platform/ui/Button.h>
#include <platform/ui/SecureTextField.h>
#include <platform/ui/TabView.h>
#include <platform/ui/TabViewItem.h>
#include <platform/ui/TextField.h>

namespace platform::ui::test {
namespace {

// Checks how the kind of back end is chosen and how a window's views are written as an outline.
// The choice is a table of arguments and display names handed straight to chooseBackendKind, so
// the machine's own environment plays no part. The outline test builds one window with hidden,
// secret, mixed and tabbed views and compares the whole text, so a changed word, order or indent
// fails it.
TEST(BackendChoiceTest, WindowedOnlyWithADisplayAndWithoutHeadless)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* display;
        const char* wayland;
        BackendKind expected;
    };
    // Empty display names count as none, just like null. --headless wins over both displays, while
    // --dump leaves the choice to them.
    const Case cases[] = {
        { {}, nullptr, nullptr, BackendKind::Headless },
        { {}, "", "", BackendKind::Headless },
        { {}, ":3", nullptr, BackendKind::Windowed },
        { {}, nullptr, "wayland-1", BackendKind::Windowed },
        { { "Torvane", "--headless" }, ":3", "wayland-1", BackendKind::Headless },
        { { "Torvane", "--dump" }, ":3", nullptr, BackendKind::Windowed },
    };
    for (const auto& c : cases) {
        // A null name is printed as a dash, since a std::string cannot be joined with a null
        // pointer.
        SCOPED_TRACE(::testing::PrintToString(c.arguments) + " " + (c.display ? c.display : "-") + " " + (c.wayland ? c.wayland : "-"));
        EXPECT_EQ(chooseBackendKind(c.arguments, c.display, c.wayland), c.expected);
    }
}

// A null current back end is how the kit says that it runs headless.
TEST(BackendChoiceTest, TheKitRunsHeadlessUntilABackEndIsInstalled) { EXPECT_EQ(Backend::current(), nullptr); }

class OutlineTest : public KitTest { };

TEST_F(OutlineTest, ShowsWhatAPersonSeesInWholePixels)
{
    Window window({ 0, 0, 300, 200 });
    window.setTitle("Outline");
    // The fractions show the rounding: 10.4 becomes 10 and 160.6 becomes 161.
    auto push = std::make_shared<Button>(Rect { 10.4, 160.6, 80, 24 }, "Go");
    push->setEnabled(false);
    auto hidden = std::make_shared<Button>(Rect { 100, 160, 80, 24 }, "Hidden");
    hidden->setHidden(true);
    auto secret = std::make_shared<SecureTextField>(Rect { 10, 120, 120, 22 }, "password");
    auto box = std::make_shared<Box>(Rect { 10, 10, 130, 100 });
    box->setTitle("Group");
    auto check = std::make_shared<Button>(Rect { 5, 5, 100, 20 }, "Tick", ButtonType::Switch);
    // Allowed before the state is set, as a button that does not allow Mixed would turn it into
    // On.
    check->setAllowsMixedState(true);
    check->setState(ControlState::Mixed);
    box->addSubview(check);
    auto tabs = std::make_shared<TabView>(Rect { 150, 10, 140, 100 });
    // The first item added is the selected one, so the text of the second must be missing from the
    // outline.
    for (const char* name : { "shown", "behind" }) {
        auto item = std::make_shared<TabViewItem>(name, name);
        item->view()->addSubview(std::make_shared<TextField>(Rect { 4, 4, 100, 20 }, std::string("on ") + name));
        tabs->addItem(item);
    }
    for (auto view : std::initializer_list<std::shared_ptr<View>> { push, hidden, secret, box, tabs })
        window.contentView()->addSubview(view);

    // The hidden button has no line, and the secure field appears as a plain TextField without its
    // text.
    EXPECT_EQ(outlineViewTree(window),
        "Window title=\"Outline\" size=(300, 200)\n"
        "  View frame=(0, 0, 300, 200)\n"
        "    Button frame=(10, 161, 80, 24) title=\"Go\" disabled\n"
        "    TextField frame=(10, 120, 120, 22)\n"
        "    Box frame=(10, 10, 130, 100) title=\"Group\"\n"
        "      Button frame=(5, 5, 100, 20) title=\"Tick\" state=mixed\n"
        "    TabView frame=(150, 10, 140, 100) selected=0\n"
        "      View frame=(0, 0, 140, 100)\n"
        "        TextField frame=(4, 4, 100, 20) title=\"on shown\"\n");
}

} // namespace
} // namespace platform::ui::test
