// The windowed back end on a display of the test's own: windows and controls as the headless tree says,
// a person's clicks reaching the kit's actions, alerts and sheets, one loop for GLib and the kit, and
// web pages confined to the medium.
#include "PointerClick.h"
#include "WindowedTest.h"

#include <platform/ui/Alert.h>
#include <platform/ui/Application.h>
#include <platform/ui/Button.h>
#include <platform/ui/GraphicsContext.h>
#include <platform/ui/Layout.h>
#include <platform/ui/Font.h>
#include <platform/ui/Matrix.h>
#include <platform/ui/OutlineView.h>
#include <platform/ui/PopUpButton.h>
#include <platform/ui/Stepper.h>
#include <platform/ui/TextField.h>
#include <platform/ui/TableColumn.h>
#include <platform/ui/TableView.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/ViewTreeDump.h>
#include <platform/ui/WebView.h>

#include <gdk/x11/gdkx.h>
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
    // A popup's title with a tab shows no hole where the tab stands.
    auto* popup = window->findView<PopUpButton>("popup");
    popup->addItem("420 mm\t(16.5 in)");
    popup->selectItemAt(2);
    RunLoop::main().runUntilIdle();
    shown = Backend::current()->shownOutline(*window);
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, outlineViewTree(*window));
    EXPECT_NE(shown->find("title=\"Pushed\""), std::string::npos);
    EXPECT_NE(shown->find("PopUpButton frame=(20, 296, 160, 26) title=\"420 mm (16.5 in)\""), std::string::npos) << *shown;
    EXPECT_EQ(popup->titleOfSelectedItem(), "420 mm\t(16.5 in)") << "the item keeps its title";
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
    // The disabled button reaches the screen with the next frame, which an optimised build waits for.
    ASSERT_TRUE(waitUntilShown(*onScreen));
    auto shown = Backend::current()->shownOutline(*onScreen);
    ASSERT_TRUE(shown) << shown.error().describe();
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

// The steppers of the print dialog's panes, at their frames: each arrow is drawn whole inside the
// stepper, and a person's click on the upper half steps up, on the lower half down.
TEST_F(GtkBackendTest, BothArrowsOfAStepperAreDrawnWholeAndEachTakesAPersonsClick)
{
    auto window = std::make_shared<Window>(Rect { 0, 0, 200, 100 });
    window->setTitle("Steppers");
    const Rect frames[] = { { 40, 30, 15, 22 }, { 100, 30, 19, 27 } };
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        auto stepper = std::make_shared<Stepper>(frames[i]);
        stepper->setIdentifier("stepper" + std::to_string(i));
        stepper->setMaxValue(9);
        stepper->setObjectValue(Value(5));
        window->contentView()->addSubview(stepper);
    }
    window->makeKeyAndOrderFront();
    m_windows.push_back(window);
    ASSERT_TRUE(waitUntilShown(*window));
    EXPECT_TRUE(keepScreenshot(*window, "Steppers"));

    for (std::size_t i = 0; i < std::size(frames); ++i) {
        const std::string identifier = "stepper" + std::to_string(i);
        SCOPED_TRACE(identifier);
        auto* stepper = window->findView<Stepper>(identifier);
        auto* shown = static_cast<GtkWidget*>(shownWidget(*window, identifier));
        ASSERT_TRUE(shown);
        int arrows = 0;
        for (GtkWidget* arrow = gtk_widget_get_first_child(shown); arrow; arrow = gtk_widget_get_next_sibling(arrow), ++arrows) {
            graphene_rect_t bounds;
            ASSERT_TRUE(gtk_widget_compute_bounds(arrow, shown, &bounds));
            int least = 0, natural = 0;
            gtk_widget_measure(arrow, GTK_ORIENTATION_VERTICAL, -1, &least, &natural, nullptr, nullptr);
            EXPECT_GE(bounds.origin.y, 0) << "arrow " << arrows;
            EXPECT_LE(bounds.origin.y + bounds.size.height, frames[i].height) << "arrow " << arrows;
            EXPECT_LE(least, bounds.size.height) << "arrow " << arrows << " is drawn cut off";
        }
        EXPECT_EQ(arrows, 2);

        // In the view's own coordinates, its origin at the lower left.
        const double middle = frames[i].width / 2;
        ASSERT_TRUE(clickPointerOnView(*window, identifier, { middle, frames[i].height * 0.75 }));
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return stepper->objectValue().toInteger() == 6; }, screenWait))
            << "the upper arrow took no click: " << stepper->objectValue().toInteger();
        ASSERT_TRUE(clickPointerOnView(*window, identifier, { middle, frames[i].height * 0.25 }));
        ASSERT_TRUE(clickPointerOnView(*window, identifier, { middle, frames[i].height * 0.25 }));
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return stepper->objectValue().toInteger() == 4; }, screenWait))
            << "the lower arrow took no click: " << stepper->objectValue().toInteger();
    }
}

// A control of a page's own that follows a press and the drag after it in its own tracking loop, as a
// tone circle does, and draws where the pointer is.
class TrackingView final : public Control {
public:
    using Control::Control;
    void mouseDownWithEvent(const MouseEvent& event) override
    {
        events.push_back(event);
        while (auto next = window()->nextEventMatchingMask(mouseEventMask(MouseEvent::LeftMouseDragged) | mouseEventMask(MouseEvent::LeftMouseUp))) {
            events.push_back(*next);
            setNeedsDisplay();
            if (next->type == MouseEvent::LeftMouseUp)
                break;
        }
    }
    void drawRect(Rect) override
    {
        GraphicsContext::current()->setFillColor(Color::rgb(0.2, 0.4, 0.8));
        GraphicsContext::current()->fillRect(bounds());
        if (!events.empty()) {
            Point last = convertFromWindowToBounds(events.back().locationInWindow);
            GraphicsContext::current()->setFillColor(Color::white());
            GraphicsContext::current()->fillRect({ last.x - 2, last.y - 2, 4, 4 });
        }
    }
    std::vector<MouseEvent> events;
};

TEST_F(GtkBackendTest, APersonsDragReachesTheTrackingLoopOfTheViewPressed)
{
    auto window = std::make_shared<Window>(Rect { 0, 0, 300, 200 });
    window->setTitle("Drag");
    auto view = std::make_shared<TrackingView>(Rect { 50, 40, 150, 150 });
    view->setIdentifier("circle");
    window->contentView()->addSubview(view);
    window->makeKeyAndOrderFront();
    m_windows.push_back(window);
    ASSERT_TRUE(waitUntilShown(*window));

    ASSERT_TRUE(dragPointerOnView(*window, "circle", { { 75, 75 }, { 100, 80 }, { 140, 75 } }));
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] { return !view->events.empty() && view->events.back().type == MouseEvent::LeftMouseUp; }, screenWait));
    const auto& events = view->events;
    EXPECT_EQ(events.front().type, MouseEvent::LeftMouseDown);
    EXPECT_NEAR(events.front().locationInWindow.x, 50 + 75, 1);
    EXPECT_NEAR(events.front().locationInWindow.y, 40 + 75, 1);
    EXPECT_GE(std::count_if(events.begin(), events.end(), [](const MouseEvent& e) { return e.type == MouseEvent::LeftMouseDragged; }), 1)
        << "the drag reaches the loop while the button is held";
    EXPECT_NEAR(events.back().locationInWindow.x, 50 + 140, 1) << "released where the drag ended";
    EXPECT_FALSE(window->isPointerHeld());
    // The view drew itself on the screen, and the screen follows what it draws now.
    auto shown = Backend::current()->shownOutline(*window);
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, outlineViewTree(*window));
    EXPECT_NE(shown->find("View frame=(50, 40, 150, 150) drawn"), std::string::npos) << *shown;
    EXPECT_TRUE(keepScreenshot(*window, "Drag"));
}

// A view that draws a caption of its own and one that draws nothing: the outline says which drew, and what.
class CaptionView final : public View {
public:
    CaptionView(Rect frame, std::string caption) : View(frame), m_caption(std::move(caption)) { }
    void drawRect(Rect) override
    {
        if (m_caption.empty())
            return;
        GraphicsContext::current()->drawText(m_caption, bounds(), Font::system(13), Color::black());
    }

private:
    std::string m_caption;
};

TEST_F(GtkBackendTest, WhatAViewDrawsItselfIsOnTheScreenAndNamedInTheOutline)
{
    auto window = std::make_shared<Window>(Rect { 0, 0, 300, 120 });
    window->setTitle("Drawn");
    auto drawing = std::make_shared<CaptionView>(Rect { 10, 60, 200, 40 }, "Start Here");
    auto empty = std::make_shared<CaptionView>(Rect { 10, 10, 200, 40 }, "");
    window->contentView()->addSubview(drawing);
    window->contentView()->addSubview(empty);
    window->makeKeyAndOrderFront();
    m_windows.push_back(window);
    ASSERT_TRUE(waitUntilShown(*window));
    auto shown = Backend::current()->shownOutline(*window);
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, outlineViewTree(*window));
    EXPECT_NE(shown->find("View frame=(10, 60, 200, 40) drawn text=\"Start Here\""), std::string::npos) << *shown;
    EXPECT_NE(shown->find("View frame=(10, 10, 200, 40)\n"), std::string::npos) << "a view that drew nothing says so";
    EXPECT_TRUE(keepScreenshot(*window, "Drawn"));
    // The pixels of the caption are on the screen, dark on the window's light background.
    auto png = Backend::current()->snapshotPNG(*window);
    ASSERT_TRUE(png);
    auto picture = BitmapImageRep::withPNGData(*png);
    ASSERT_TRUE(picture);
    int dark = 0;
    for (std::uint32_t y = 20; y < 60; ++y)
        for (std::uint32_t x = 10; x < 210; ++x)
            dark += (*picture)->colorAt(x, y).red < 0.4;
    EXPECT_GT(dark, 20);
}

TEST_F(GtkBackendTest, AMatrixShowsItsCellsAndAPersonsClickPicksOne)
{
    auto window = std::make_shared<Window>(Rect { 0, 0, 300, 120 });
    window->setTitle("Matrix");
    auto matrix = std::make_shared<Matrix>(Rect { 20, 20, 200, 75 });
    matrix->setIdentifier("matching");
    for (auto [title, tag] : { std::pair { "Colour Controls", 0 }, { "Glint", 1 }, { "None", 3 } })
        matrix->addCell(std::make_shared<MatrixCell>(title, tag));
    matrix->selectCellWithTag(0);
    int actions = 0;
    matrix->setAction([&](Control&) { ++actions; });
    window->contentView()->addSubview(matrix);
    window->makeKeyAndOrderFront();
    m_windows.push_back(window);
    ASSERT_TRUE(waitUntilShown(*window));
    auto shown = Backend::current()->shownOutline(*window);
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, outlineViewTree(*window));
    EXPECT_NE(shown->find("Button frame=(0, 50, 200, 25) title=\"Colour Controls\" state=on"), std::string::npos) << *shown;

    // The third cell's middle, in the matrix's coordinates.
    ASSERT_TRUE(clickPointerOnView(*window, "matching", { 40, 12 }));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return actions == 1; }, screenWait));
    EXPECT_EQ(matrix->selectedCell()->tag(), 3);
    ASSERT_TRUE(waitUntilShown(*window));
    EXPECT_EQ(*Backend::current()->shownOutline(*window), outlineViewTree(*window));
    EXPECT_TRUE(keepScreenshot(*window, "Matrix"));

    // A disabled cell takes no click.
    matrix->cellWithTag(1)->setEnabled(false);
    RunLoop::main().runUntilIdle();
    ASSERT_TRUE(waitUntilShown(*window));
    ASSERT_TRUE(clickPointerOnView(*window, "matching", { 40, 37 }));
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(matrix->selectedCell()->tag(), 3);
    EXPECT_EQ(actions, 1);
}

// The X window of a kit window on the screen, and where it lies.
struct XPlace {
    Display* display = nullptr;
    ::Window window = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

std::optional<XPlace> xPlaceOf(GtkWidget* gtkWindow)
{
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(gtkWindow));
    if (!surface || !GDK_IS_X11_SURFACE(surface))
        return std::nullopt;
    XPlace place;
    place.display = gdk_x11_display_get_xdisplay(gdk_surface_get_display(surface));
    place.window = gdk_x11_surface_get_xid(surface);
    XWindowAttributes attributes;
    XGetWindowAttributes(place.display, place.window, &attributes);
    ::Window child;
    XTranslateCoordinates(place.display, place.window, DefaultRootWindow(place.display), 0, 0, &place.x, &place.y, &child);
    place.width = attributes.width;
    place.height = attributes.height;
    return place;
}

GtkWidget* gtkWindowOf(Window& window)
{
    auto* content = static_cast<GtkWidget*>(shownWidget(window, "content"));
    return content ? GTK_WIDGET(gtk_widget_get_root(content)) : nullptr;
}

// Without a window manager nobody places a window but the back end; with one, the manager frames and may
// place it: either way an alert and a sheet open centred over their window, above it and transient for
// it, as the X server has them. While one waits for its answer the window
// behind takes no click; once it has ended, the window takes a person's click again.
TEST_F(GtkBackendTest, AlertsAndSheetsOpenCentredAboveTheirWindowWhichTakesClicksAgainAfter)
{
    int clicks = 0;
    auto window = everyControl(clicks);
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitUntilShown(*window));
    auto parent = screenPlacement(*window);
    ASSERT_TRUE(parent);
    // A person's click on the window's button; once the button takes clicks again, it counts one more.
    auto clickBehind = [&] { EXPECT_TRUE(clickPointerOnView(*window, "push")); };
    auto expectClickTaken = [&](int count) {
        clickBehind();
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return clicks >= count; }, screenWait)) << "the window takes no click";
        RunLoop::main().runUntilIdle();
        EXPECT_EQ(clicks, count) << "a click made while the window waited for an answer came through";
    };

    // Each click on the window behind is followed by a person's click on the button of what lies over it.
    // The server and GDK's event queue keep their order, so once that button has answered, the click
    // behind has been handled and refused, however slowly the server delivers them.
    std::optional<int> answer;
    RunLoop::main().post([&] {
        Alert alert;
        alert.setMessageText("Replace the driver?");
        alert.addButton("Replace");
        RunLoop::main().post([&] {
            std::optional<ScreenPlacement> shown;
            RunLoop::main().runUntil([&] { return (shown = shownAlertPlacement()).has_value(); }, screenWait);
            if (!shown) {
                ADD_FAILURE() << "no alert window on the screen";
                Application::shared().answerAlert(ModalResponse::FirstButton);
                return;
            }
            EXPECT_TRUE(opensCentredAbove(*shown, *parent)) << "the alert";
            EXPECT_TRUE(framedAsADialog(*shown)) << "the alert";
            EXPECT_TRUE(keepScreenScreenshot({ *parent, *shown }, "AlertOverItsWindow"));
            clickBehind();
            EXPECT_TRUE(clickPointerOnAlertButton("Replace"));
        });
        // Should its button take no click, the alert still ends, with no button's answer.
        auto unanswered = RunLoop::main().addSingleShotTimer(screenWait, [] { Application::shared().answerAlert(ModalResponse::Cancel); });
        answer = alert.runModal();
        unanswered.cancel();
    });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return answer.has_value(); }, screenWait));
    EXPECT_EQ(*answer, ModalResponse::FirstButton) << "the alert's button takes no click";
    expectClickTaken(1);

    Alert sheetAlert;
    sheetAlert.setMessageText("Connect now?");
    sheetAlert.addButton("Connect");
    std::optional<int> sheetAnswer;
    ASSERT_TRUE(sheetAlert.beginSheet(*window, [&](int code) { sheetAnswer = code; }));
    auto sheet = sheetAlert.window();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitUntilShown(*sheet));
    auto shownSheet = screenPlacement(*sheet);
    ASSERT_TRUE(shownSheet);
    EXPECT_TRUE(opensCentredAbove(*shownSheet, *parent)) << "the sheet";
    EXPECT_TRUE(framedAsADialog(*shownSheet)) << "the sheet";
    EXPECT_TRUE(keepScreenScreenshot({ *parent, *shownSheet }, "SheetOverItsWindow"));
    clickBehind();
    EXPECT_TRUE(clickPointerOnView(*sheet, "button1"));
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return sheetAnswer.has_value(); }, screenWait)) << "the sheet's button takes no click";
    if (!sheetAnswer)
        window->endSheet(*sheet, 0);
    EXPECT_EQ(sheetAnswer, ModalResponse::FirstButton);
    RunLoop::main().runUntilIdle();
    expectClickTaken(2);
}

// A pop-up list opens above the window that holds its button and at the button, in a window and in a
// sheet over another; a person's click on one of its items picks that item.
TEST_F(GtkBackendTest, APopUpListOpensAboveItsWindowAtItsButtonAndAPersonPicksFromIt)
{
    int clicks = 0;
    auto window = everyControl(clicks);
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitUntilShown(*window));
    auto sheet = std::make_shared<Window>(Rect { 0, 0, 260, 120 });
    auto inSheet = std::make_shared<PopUpButton>(Rect { 20, 50, 160, 26 });
    inSheet->setIdentifier("popup");
    inSheet->addItems({ "First", "Second" });
    sheet->contentView()->addSubview(inSheet);

    auto opensAtItsButtonAndPicks = [&](Window& holder) {
        ASSERT_TRUE(waitUntilShown(holder));
        auto behind = screenPlacement(holder);
        ASSERT_TRUE(behind);
        auto button = shownViewPlacement(holder, "popup");
        ASSERT_TRUE(button);
        ASSERT_TRUE(clickPointerOnView(holder, "popup"));
        std::optional<ScreenPlacement> list;
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return (list = shownPopUpListPlacement(holder, "popup")).has_value(); }, screenWait))
            << "the list did not open";
        EXPECT_GT(list->stackedAt, behind->stackedAt) << "the list lies under its window";
        EXPECT_TRUE(list->x < button->x + button->width && button->x < list->x + list->width)
            << "the list lies beside its button, not at it (" << list->x << " to " << list->x + list->width << ", button " << button->x
            << " to " << button->x + button->width << ")";
        EXPECT_LE(std::abs(list->y - (button->y + button->height)), 20) << "the list opens " << list->y << ", its button ends at "
                                                                       << button->y + button->height;
        EXPECT_TRUE(keepScreenScreenshot({ *behind, *list }, holder.isSheet() ? "PopUpListInASheet" : "PopUpListInItsWindow"));
        // Drawn to its edges: where no compositor runs, what it leaves undrawn shows black.
        auto picture = screenPNG({ *list });
        ASSERT_TRUE(picture);
        auto image = BitmapImageRep::withPNGData(*picture);
        ASSERT_TRUE(image);
        auto& rep = **image;
        auto black = [&](std::uint32_t x, std::uint32_t y) {
            const std::uint8_t* pixel = rep.bitmapData() + std::size_t(y) * rep.bytesPerRow() + std::size_t(x) * 4;
            return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0;
        };
        const std::uint32_t right = rep.pixelsWide() - 1, bottom = rep.pixelsHigh() - 1, middle = rep.pixelsWide() / 2;
        for (auto [x, y] : { std::pair { 0u, 0u }, { right, 0u }, { 0u, bottom }, { right, bottom }, { middle, 3u } })
            EXPECT_FALSE(black(x, y)) << "the list shows black at " << x << ", " << y;
        ASSERT_TRUE(clickPointerOnPopUpListItem(holder, "popup", "Second"));
        auto* popUp = holder.findView<PopUpButton>("popup");
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return popUp->indexOfSelectedItem() == std::optional<std::size_t>(1); }, screenWait))
            << "the click on the item picked nothing";
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return !shownPopUpListPlacement(holder, "popup"); }, screenWait)) << "the list stays open";
    };
    {
        SCOPED_TRACE("in its window");
        opensAtItsButtonAndPicks(*window);
    }
    {
        SCOPED_TRACE("in a sheet over the window");
        ASSERT_TRUE(window->beginSheet(sheet));
        opensAtItsButtonAndPicks(*sheet);
        window->endSheet(*sheet, 0);
    }
}

// A person (or the window manager) resizing a resizable window resizes the kit's window, within its
// limits; the program's own resizing reaches the screen.
TEST_F(GtkBackendTest, ResizingTheWindowOnTheScreenResizesTheKitsWindowWithinItsLimits)
{
    auto window = std::make_shared<Window>(Rect { 0, 0, 400, 300 }, WindowStyle { true, true, true, true });
    window->setTitle("Resizable");
    window->setMinSize({ 300, 200 });
    window->setMaxSize({ 600, 500 });
    window->contentView()->setIdentifier("content");
    auto corner = std::make_shared<Button>(Rect { 300, 10, 90, 24 }, "Corner");
    corner->setAutoresizingMask(View::FlexibleMinXMargin);
    corner->setIdentifier("corner");
    window->contentView()->addSubview(corner);
    window->makeKeyAndOrderFront();
    m_windows.push_back(window);
    ASSERT_TRUE(waitUntilShown(*window));
    auto* gtkWindow = gtkWindowOf(*window);
    ASSERT_TRUE(gtkWindow);
    auto resizeOnScreen = [&](int width, int height) {
        auto place = xPlaceOf(gtkWindow);
        ASSERT_TRUE(place);
        XResizeWindow(place->display, place->window, unsigned(width), unsigned(height));
        XFlush(place->display);
    };

    resizeOnScreen(500, 360);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return window->frame().width == 500; }, screenWait)) << describe(window->frame());
    EXPECT_EQ(window->frame().height, 360);
    EXPECT_EQ(corner->frame().x, 400) << "the kit's autoresizing follows";
    ASSERT_TRUE(waitUntilShown(*window));
    EXPECT_EQ(*Backend::current()->shownOutline(*window), outlineViewTree(*window));

    // Past the largest size the kit keeps to its limit.
    resizeOnScreen(900, 700);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return window->frame().width == 600; }, screenWait)) << describe(window->frame());
    EXPECT_EQ(window->frame().height, 500);

    // The program's own size reaches the screen.
    window->setContentSize({ 450, 320 });
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] {
            auto place = xPlaceOf(gtkWindow);
            return place && place->width >= 450 && place->width < 460 && waitUntilShown(*window);
        },
        screenWait));
    EXPECT_EQ(window->frame().width, 450) << "GTK catching up is no person's resizing";
    EXPECT_EQ(*Backend::current()->shownOutline(*window), outlineViewTree(*window));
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

    // While the screen has not shown the document the kit has loaded, the window is not kept: a
    // screenshot then would show the page without its text.
    web->loadFile(dataFolder() / "page.html");
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return web->loadCount() == 3u; }, screenWait));
    auto early = Backend::current()->snapshotPNG(*window);
    ASSERT_FALSE(early);
    EXPECT_EQ(early.error().code(), Backend::NotShown);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return shownTitle("Medium page"); }, screenWait));
    // Kept once the screen has painted it.
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return Backend::current()->snapshotPNG(*window).hasValue(); }, screenWait));
}

// WebKit ends a load before the document's first frame reaches the window, the more so in a web view just
// made: the first screenshot the back end gives shows the page's text and links.
TEST_F(GtkBackendTest, TheFirstScreenshotOfANewWebViewShowsItsPage)
{
    auto window = std::make_shared<Window>(Rect { 0, 0, 500, 400 });
    window->setTitle("Guide");
    auto web = std::make_shared<WebView>(Rect { 0, 0, 500, 400 });
    window->contentView()->addSubview(web);
    window->makeKeyAndOrderFront();
    m_windows.push_back(window);
    web->loadFile(dataFolder() / "page.html");
    web->setDefaultFontSize(13);
    std::optional<std::vector<std::uint8_t>> kept;
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] {
            if (auto png = Backend::current()->snapshotPNG(*window))
                kept = std::move(*png);
            return kept.has_value();
        },
        screenWait));
    auto picture = BitmapImageRep::withPNGData(*kept);
    ASSERT_TRUE(picture);
    int dark = 0;
    for (std::uint32_t y = 8; y < 62; ++y)
        for (std::uint32_t x = 8; x < 150; ++x)
            dark += (*picture)->colorAt(x, y).red < 0.4;
    EXPECT_GT(dark, 100) << "the page's text is not in its first screenshot";
}

// Every web widget the back end makes goes away with its view: one taken out of its window, and one whose
// window closes. A widget kept would keep its page and its share of the web engine until the end.
TEST_F(GtkBackendTest, AWebViewsWidgetIsFinalizedOnceItsViewLeavesTheScreen)
{
    auto window = std::make_shared<Window>(Rect { 0, 0, 500, 400 });
    window->setTitle("Guides");
    std::shared_ptr<WebView> views[2];
    for (int i = 0; i < 2; ++i) {
        views[i] = std::make_shared<WebView>(Rect { 0, 200.0 * i, 500, 200 });
        views[i]->setIdentifier(i == 0 ? "leaving" : "staying");
        window->contentView()->addSubview(views[i]);
        views[i]->loadFile(dataFolder() / "page.html");
    }
    window->makeKeyAndOrderFront();
    m_windows.push_back(window);
    auto loaded = [&](const char* identifier) {
        auto page = shownPage(*window, identifier);
        return page && page->finished;
    };
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return loaded("leaving") && loaded("staying"); }, screenWait));
    bool finalized[2] = { false, false };
    for (int i = 0; i < 2; ++i)
        g_object_weak_ref(G_OBJECT(shownWidget(*window, i == 0 ? "leaving" : "staying")),
            [](gpointer flag, GObject*) { *static_cast<bool*>(flag) = true; }, &finalized[i]);

    views[0]->removeFromSuperview();
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return finalized[0]; }, screenWait)) << "the widget of a view taken out stays";
    EXPECT_FALSE(finalized[1]);

    window->close();
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return finalized[1]; }, screenWait)) << "the widget of a closed window's view stays";
}

} // namespace
} // namespace platform::ui::gtk::test
