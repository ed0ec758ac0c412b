// The windowed back end on a display of the test's own: windows and controls as the headless tree says,
// a person's clicks reaching the kit's actions, alerts and sheets, one loop for GLib and the kit, and
// web pages confined to the medium.
#include "PointerClick.h"
#include "WindowedTest.h"

#include <platform/ui/Alert.h>
#include <platform/ui/Application.h>
#include <platform/ui/Button.h>
#include <platform/ui/Layout.h>
#include <platform/ui/Font.h>
#include <platform/ui/OutlineView.h>
#include <platform/ui/PopUpButton.h>
#include <platform/ui/TextField.h>
#include <platform/ui/TableColumn.h>
#include <platform/ui/TableView.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/ViewTreeDump.h>
#include <platform/ui/WebView.h>

#include <gtk/gtk.h>

namespace platform::ui::gtk::test {
namespace {

using namespace std::chrono_literals;

[[maybe_unused]] auto* const g_environment = ::testing::AddGlobalTestEnvironment(new WindowedEnvironment);

std::filesystem::path dataFolder() { return std::filesystem::path(SUITE_SOURCE_DIR) / "platform/ui/gtk/tests/data"; }

class Rows final : public TableViewDataSource {
public:
    std::size_t numberOfRows(TableView&) override { return m_names.size(); }
    Value objectValue(TableView&, const TableColumn& column, std::size_t row) override
    {
        return column.identifier() == "use" ? Value(m_used[row] ? 1 : 0) : Value(m_names[row]);
    }
    void setObjectValue(TableView&, Value value, const TableColumn&, std::size_t row) override { m_used[row] = value.toInteger() != 0; }

private:
    std::vector<std::string> m_names { "Printer one", "Printer two" };
    std::vector<bool> m_used { true, false };
};

class GtkBackendTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (auto& window : m_windows)
            window->close();
        RunLoop::main().runUntilIdle();
    }

    // The window of the layout with every control, shown, its table filled; `clicks` counts the actions.
    std::shared_ptr<Window> everyControl(int& clicks)
    {
        auto layout = Layout::loadFile(dataFolder() / "EveryControl.layout");
        EXPECT_TRUE(layout) << (layout ? "" : layout.error().describe());
        if (!layout)
            return nullptr;
        auto window = std::dynamic_pointer_cast<Window>(layout->outlet("window"));
        for (const char* identifier : { "push", "check", "radioA", "radioB", "popup", "inBox", "inScroll" })
            if (auto* control = window->findView<Control>(identifier))
                control->setAction([&clicks](Control&) { ++clicks; });
        window->findView<TableView>("table")->setDataSource(m_rows);
        window->makeKeyAndOrderFront();
        m_windows.push_back(window);
        return window;
    }

    std::shared_ptr<Rows> m_rows = std::make_shared<Rows>();
    std::vector<std::shared_ptr<Window>> m_windows;
};

TEST_F(GtkBackendTest, EveryControlIsShownAsTheHeadlessTreeSays)
{
    int clicks = 0;
    auto window = everyControl(clicks);
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitUntilShown(*window));
    auto shown = Backend::current()->shownOutline(*window);
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, outlineViewTree(*window));
    EXPECT_NE(shown->find("TextField frame=(10, 40, 200, 20) title=\"On the tab\""), std::string::npos) << *shown;
    EXPECT_EQ(shown->find("Not shown"), std::string::npos);
    EXPECT_TRUE(keepScreenshot(*window, "EveryControl"));

    // A change in the kit reaches the screen on the next pass.
    window->findView<Button>("push")->setTitle("Pushed");
    window->findView<View>("box")->setHidden(true);
    window->findView<Control>("entry")->setEnabled(false);
    RunLoop::main().runUntilIdle();
    shown = Backend::current()->shownOutline(*window);
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, outlineViewTree(*window));
    EXPECT_NE(shown->find("title=\"Pushed\""), std::string::npos);
}

TEST_F(GtkBackendTest, ClicksThroughGtkReachTheSameActionsAsTheKitsEvents)
{
    int gtkClicks = 0, kitClicks = 0;
    auto onScreen = everyControl(gtkClicks);
    auto headless = everyControl(kitClicks);
    ASSERT_TRUE(onScreen && headless);
    ASSERT_TRUE(waitUntilShown(*onScreen));
    for (const char* identifier : { "push", "check", "check", "radioB", "inBox" }) {
        SCOPED_TRACE(identifier);
        ASSERT_TRUE(activateShownView(*onScreen, identifier)) << identifier;
        RunLoop::main().runUntilIdle();
        ASSERT_TRUE(UserEvents::click(*headless, identifier));
        EXPECT_EQ(gtkClicks, kitClicks);
        EXPECT_EQ(dumpViewTree(*onScreen->contentView()), dumpViewTree(*headless->contentView()));
    }
    // A choice in the popup's own list.
    gtk_drop_down_set_selected(GTK_DROP_DOWN(shownWidget(*onScreen, "popup")), 1);
    RunLoop::main().runUntilIdle();
    ASSERT_TRUE(UserEvents::select(*headless, "popup", 1));
    EXPECT_EQ(onScreen->findView<PopUpButton>("popup")->indexOfSelectedItem(), std::optional<std::size_t>(1));
    EXPECT_EQ(gtkClicks, kitClicks);
    EXPECT_EQ(dumpViewTree(*onScreen->contentView()), dumpViewTree(*headless->contentView()));

    // What the kit refuses stays refused on the screen: a disabled button takes no click.
    onScreen->findView<Control>("push")->setEnabled(false);
    RunLoop::main().runUntilIdle();
    EXPECT_FALSE(activateShownView(*onScreen, "push"));
    auto shown = Backend::current()->shownOutline(*onScreen);
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, outlineViewTree(*onScreen));
}

// A view of a page's own that takes the mouse itself (a picture that opens a manual).
class MouseView final : public View {
public:
    using View::View;
    void mouseDown(Point point) override { downs.push_back(point); }
    std::vector<Point> downs;
};

TEST_F(GtkBackendTest, APointerClickOnACustomViewReachesItsMouseDownAsTheKitsClick)
{
    std::vector<std::shared_ptr<MouseView>> views;
    auto windowWithView = [&](const std::string& title) {
        auto window = std::make_shared<Window>(Rect { 0, 0, 300, 200 });
        window->setTitle(title);
        auto view = std::make_shared<MouseView>(Rect { 40, 30, 120, 80 });
        view->setIdentifier("picture");
        window->contentView()->addSubview(view);
        window->makeKeyAndOrderFront();
        m_windows.push_back(window);
        views.push_back(view);
        return window;
    };
    // The kit's own click first, in a window that then goes, so that no window lies over the next one.
    auto headless = windowWithView("Kit");
    ASSERT_TRUE(UserEvents::click(*headless, "picture"));
    headless->close();
    auto onScreen = windowWithView("Pointer");
    ASSERT_TRUE(waitUntilShown(*onScreen));
    ASSERT_TRUE(clickPointerOnView(*onScreen, "picture"));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !views[1]->downs.empty(); }, screenWait));
    RunLoop::main().runUntilIdle();
    // One mouse-down per click, at the same point of the view as the kit's own click at its centre.
    ASSERT_EQ(views[0]->downs.size(), 1u);
    ASSERT_EQ(views[1]->downs.size(), 1u);
    EXPECT_NEAR(views[1]->downs[0].x, views[0]->downs[0].x, 1);
    EXPECT_NEAR(views[1]->downs[0].y, views[0]->downs[0].y, 1);
}

// Two rolls under one width row; the roll in use is bold.
class Rolls final : public OutlineViewDataSource {
public:
    std::size_t numberOfChildrenOfItem(OutlineView&, const OutlineItem& item) override { return item ? (item == m_width ? 2 : 0) : 1; }
    OutlineItem childOfItem(OutlineView&, std::size_t index, const OutlineItem& item) override
    {
        return item ? m_rolls[index] : m_width;
    }
    bool isItemExpandable(OutlineView&, const OutlineItem& item) override { return item == m_width; }
    Value objectValueForItem(OutlineView&, const TableColumn&, const OutlineItem& item) override
    {
        if (item == m_width)
            return Value("Width");
        AttributedString text(item == m_rolls[0] ? "Roll 1" : "Roll 2");
        if (item == m_rolls[0])
            text.setFont(Font::boldSystem(13));
        return attributedStringValue(std::move(text));
    }

private:
    OutlineItem m_width = makeRef<Object>();
    OutlineItem m_rolls[2] = { makeRef<Object>(), makeRef<Object>() };
};

// The first widget below `widget` that carries the style class.
GtkWidget* findStyled(GtkWidget* widget, const char* styleClass)
{
    if (gtk_widget_has_css_class(widget, styleClass))
        return widget;
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
        if (GtkWidget* found = findStyled(child, styleClass))
            return found;
    return nullptr;
}

TEST_F(GtkBackendTest, AnOutlineIsDrawnAsATreeThatAPersonOpens)
{
    auto window = std::make_shared<Window>(Rect { 0, 0, 300, 200 });
    auto outline = std::make_shared<OutlineView>(Rect { 10, 10, 280, 180 });
    outline->setIdentifier("outline");
    outline->addColumn(std::make_shared<TableColumn>("itemTitle", "Item"));
    auto rolls = std::make_shared<Rolls>();
    outline->setOutlineDataSource(rolls);
    window->contentView()->addSubview(outline);
    window->makeKeyAndOrderFront();
    m_windows.push_back(window);
    ASSERT_TRUE(waitUntilShown(*window));
    auto* shown = static_cast<GtkWidget*>(shownWidget(*window, "outline"));
    ASSERT_NE(shown, nullptr);
    GtkWidget* disclosure = findStyled(shown, "kit-disclosure");
    ASSERT_NE(disclosure, nullptr) << "the width row opens";
    g_signal_emit_by_name(disclosure, "clicked");
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(outline->numberOfRows(), 3u);
    EXPECT_EQ(*Backend::current()->shownOutline(*window), outlineViewTree(*window));
}

// Where GTK draws a check box's box inside the check box's frame: the left or the right half.
bool checkBoxDrawnOnTheRight(GtkWidget* check)
{
    for (GtkWidget* child = gtk_widget_get_first_child(check); child; child = gtk_widget_get_next_sibling(child)) {
        if (std::string_view(gtk_widget_get_css_name(child)) != "check")
            continue;
        graphene_rect_t bounds;
        return gtk_widget_compute_bounds(child, check, &bounds) && bounds.origin.x > gtk_widget_get_width(check) / 2.0;
    }
    ADD_FAILURE() << "the check box has no box";
    return false;
}

// Pages place their views mirrored for a right-to-left language; what is inside each control mirrors on
// the screen too, while every frame stays where the kit has it. A caption that the page shrank to fit
// (text measured as GTK draws it) is drawn at that size and fits.
TEST_F(GtkBackendTest, RightToLeftMirrorsInsideTheKitsFramesAndAShrunkCaptionFits)
{
    auto& application = Application::shared();
    struct Restore {
        ~Restore() { Application::shared().setLayoutDirection(LayoutDirection::LeftToRight); }
    } restore;
    application.setLayoutDirection(LayoutDirection::RightToLeft);
    auto window = std::make_shared<Window>(Rect { 0, 0, 360, 120 });
    window->setTitle("Mirrored");
    auto check = std::make_shared<Button>(Rect { 140, 20, 200, 20 }, "Print borderless", ButtonType::Switch);
    check->setIdentifier("check");
    auto caption = std::make_shared<TextField>(Rect { 20, 60, 320, 30 });
    caption->setIdentifier("caption");
    caption->setEditable(false);
    caption->setBordered(false);
    caption->setDrawsBackground(false);
    caption->setAlignment(TextAlignment::Right);
    // The page's rule: a point less until the caption fits its field.
    const std::string text = "Connecting the printer to the wireless network of this computer";
    double size = 24;
    while (size > 8 && TextMeasure::size(text, Font::boldSystem(size)).width > caption->frame().width)
        size -= 1;
    TextAttributes shrunk;
    shrunk.font = Font::boldSystem(size);
    caption->setAttributedStringValue(AttributedString(text, shrunk));
    window->contentView()->addSubview(check);
    window->contentView()->addSubview(caption);
    window->makeKeyAndOrderFront();
    m_windows.push_back(window);
    ASSERT_TRUE(waitUntilShown(*window));
    auto shown = Backend::current()->shownOutline(*window);
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, outlineViewTree(*window));
    EXPECT_TRUE(keepScreenshot(*window, "RightToLeft"));

    auto* checkWidget = static_cast<GtkWidget*>(shownWidget(*window, "check"));
    ASSERT_TRUE(checkWidget);
    EXPECT_TRUE(checkBoxDrawnOnTheRight(checkWidget));
    auto* label = static_cast<GtkWidget*>(shownWidget(*window, "caption"));
    ASSERT_TRUE(label && GTK_IS_LABEL(label));
    EXPECT_LT(size, 24) << "the caption is too long for 24 points";
    int minimum = 0, natural = 0;
    gtk_widget_measure(label, GTK_ORIENTATION_HORIZONTAL, -1, &minimum, &natural, nullptr, nullptr);
    EXPECT_LE(natural, int(caption->frame().width)) << "drawn at " << size << " points the caption fits on one line";
    EXPECT_EQ(gtk_label_get_xalign(GTK_LABEL(label)), 1.0f);

    // Back to left to right, the same window mirrors back.
    application.setLayoutDirection(LayoutDirection::LeftToRight);
    ASSERT_TRUE(waitUntilShown(*window));
    EXPECT_FALSE(checkBoxDrawnOnTheRight(checkWidget));
}

TEST_F(GtkBackendTest, AlertsAndSheetsAreWindowsThatAPersonAnswers)
{
    int clicks = 0;
    auto window = everyControl(clicks);
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitUntilShown(*window));

    std::optional<int> answer;
    Expected<void> clicked;
    RunLoop::main().post([&] {
        Alert alert;
        alert.setMessageText("Replace the driver?");
        alert.addButton("Replace");
        alert.addButton("Keep");
        // Runs in the modal loop's first pass, after the back end put the alert up.
        RunLoop::main().post([&] {
            clicked = clickShownAlertButton("Keep");
            if (!clicked)
                Application::shared().answerAlert(-1);
        });
        answer = alert.runModal();
    });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return answer.has_value(); }, screenWait));
    EXPECT_TRUE(clicked) << clicked.error().describe();
    EXPECT_EQ(answer, ModalResponse::SecondButton);

    Alert sheetAlert;
    sheetAlert.setMessageText("Connect now?");
    sheetAlert.addButton("Connect");
    std::optional<int> sheetAnswer;
    ASSERT_TRUE(sheetAlert.beginSheet(*window, [&](int code) { sheetAnswer = code; }));
    auto sheet = sheetAlert.window();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitUntilShown(*sheet));
    auto shown = Backend::current()->shownOutline(*sheet);
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, outlineViewTree(*sheet));
    EXPECT_TRUE(keepScreenshot(*sheet, "AlertSheet"));
    Button* connect = nullptr;
    for (const auto& button : sheetAlert.buttons())
        connect = button.get();
    ASSERT_TRUE(connect);
    connect->setIdentifier("connect");
    ASSERT_TRUE(activateShownView(*sheet, "connect"));
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(sheetAnswer, ModalResponse::FirstButton);
    EXPECT_FALSE(window->attachedSheet());
}

TEST_F(GtkBackendTest, GLibAndTheKitRunAsOneLoopOnTheVirtualClock)
{
    ScopedVirtualClock clock;
    bool idleRan = false;
    g_idle_add_once([](gpointer ran) { *static_cast<bool*>(ran) = true; }, &idleRan);
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(idleRan);

    bool fired = false;
    auto timer = RunLoop::main().addSingleShotTimer(1s, [&] { fired = true; });
    clock->advance(999ms);
    EXPECT_FALSE(fired);
    clock->advance(1ms);
    EXPECT_TRUE(fired);

    // A GLib source that ends a kit wait: the loop blocks in one poll for both.
    bool posted = false;
    g_timeout_add_once(1, [](gpointer flag) { *static_cast<bool*>(flag) = true; }, &posted);
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return posted; }, 1h));
}

class RecordingDelegate final : public WebViewDelegate {
public:
    PolicyDecision decidePolicyForNavigation(WebView&, const NavigationAction& action) override
    {
        asked.push_back(action.url.toString());
        return action.url.isFileURL() ? PolicyDecision::Use : PolicyDecision::Ignore;
    }
    std::vector<std::string> asked;
};

TEST_F(GtkBackendTest, WebPageFromTheMediumLoadsAndALinkOutsideIsRefused)
{
    auto window = std::make_shared<Window>(Rect { 0, 0, 500, 400 });
    window->setTitle("Manual");
    auto web = std::make_shared<WebView>(Rect { 0, 0, 500, 400 });
    web->setIdentifier("web");
    auto delegate = std::make_shared<RecordingDelegate>();
    web->setDelegate(delegate);
    window->contentView()->addSubview(web);
    window->makeKeyAndOrderFront();
    m_windows.push_back(window);
    web->loadFile(dataFolder() / "page.html");

    auto shownTitle = [&](const std::string& title) {
        auto page = shownPage(*window, "web");
        return page && page->finished && page->title == title;
    };
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return shownTitle("Medium page"); }, screenWait));
    EXPECT_TRUE(keepScreenshot(*window, "WebPage"));

    // The page's own click on a link outside: the delegate refuses it and nothing else loads.
    ASSERT_TRUE(activateShownView(*window, "web", "out"));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return delegate->asked.size() >= 2; }, screenWait));
    EXPECT_EQ(delegate->asked.back(), "http://printer.invalid/register");
    EXPECT_EQ(web->loadCount(), 1u);
    EXPECT_EQ(shownPage(*window, "web")->uri, URL::fileURL(dataFolder() / "page.html").toString());

    // A link on the medium is followed through the kit and shows.
    ASSERT_TRUE(activateShownView(*window, "web", "next"));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return shownTitle("Second page"); }, screenWait));
    EXPECT_EQ(web->loadCount(), 2u);
    EXPECT_EQ(web->title(), "Second page");
}

} // namespace
} // namespace platform::ui::gtk::test
