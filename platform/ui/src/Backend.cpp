// The choice of back end at start, the installed back end, and the outline both sides of a windowed
// run are compared by.
#include <platform/ui/Backend.h>

#include <platform/ui/Box.h>
#include <platform/ui/Button.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/Matrix.h>
#include <platform/ui/PopUpButton.h>
#include <platform/ui/ProgressIndicator.h>
#include <platform/ui/ScrollView.h>
#include <platform/ui/SecureTextField.h>
#include <platform/ui/SegmentedControl.h>
#include <platform/ui/Slider.h>
#include <platform/ui/Stepper.h>
#include <platform/ui/TabView.h>
#include <platform/ui/TabViewItem.h>
#include <platform/ui/OutlineView.h>
#include <platform/ui/TableView.h>
#include <platform/ui/TextField.h>
#include <platform/ui/TextView.h>
#include <platform/ui/WebView.h>
#include <platform/ui/Window.h>

#include <cmath>
#include <mutex>

namespace platform::ui {

// Decides between a headless and a windowed run, holds the one back end installed for the process,
// and writes a window's views as indented text. Frames have their origin at the bottom left, and
// pixelFrame() turns them into whole pixels counted from the top. The outline goes through the
// same rounding and then turns y back, so it shows positions as they fall on pixels.
// outlineViewTree() writes the window's line and hands the content view to outlineView(), which
// recurses into what is shown and leaves hidden views out.
BackendKind chooseBackendKind(const std::vector<std::string>& arguments, const char* display, const char* waylandDisplay)
{
    for (const auto& argument : arguments)
        if (argument == "--headless")
            return BackendKind::Headless;
    // A display variable that is set but empty counts as absent.
    auto named = [](const char* value) { return value && *value; };
    return named(display) || named(waylandDisplay) ? BackendKind::Windowed : BackendKind::Headless;
}

namespace {

// Guards g_backend, which may be read and replaced from different threads.
std::mutex g_backendMutex;
std::shared_ptr<Backend> g_backend;

} // namespace

Backend::~Backend() = default;

Backend* Backend::current()
{
    std::lock_guard lock(g_backendMutex);
    // The lock covers only the read. The bare pointer does not keep the back end alive, so it is
    // good only while that back end stays installed or is owned elsewhere.
    return g_backend.get();
}

void Backend::install(std::shared_ptr<Backend> backend)
{
    // Declared before the lock so that it is destroyed after the unlock. The old back end's
    // destructor can then call current() without blocking on the mutex.
    std::shared_ptr<Backend> previous;
    std::lock_guard lock(g_backendMutex);
    previous = std::exchange(g_backend, std::move(backend));
}

PixelFrame pixelFrame(const Rect& frame, double parentHeight)
{
    auto whole = [](double value) { return static_cast<int>(std::lround(value)); };
    // Flips the vertical axis: a frame with y 10 and height 20 in a parent 100 high gets top 70.
    // Each value is rounded by itself, with halves going away from zero.
    return { whole(frame.x), whole(parentHeight - frame.maxY()), whole(frame.width), whole(frame.height) };
}

namespace {

// Names the first type that matches. As dynamic_cast also accepts derived types, a derived type
// must be tested before its base, or it would be reported under the base's name. A type not listed
// takes the name of a listed base, or else "View".
std::string_view kindOf(const View& view)
{
    if (dynamic_cast<const WebView*>(&view))
        return "WebView";
    if (dynamic_cast<const TabView*>(&view))
        return "TabView";
    if (dynamic_cast<const OutlineView*>(&view))
        return "OutlineView";
    if (dynamic_cast<const TableView*>(&view))
        return "TableView";
    if (dynamic_cast<const ScrollView*>(&view))
        return "ScrollView";
    if (dynamic_cast<const Box*>(&view))
        return "Box";
    if (dynamic_cast<const PopUpButton*>(&view))
        return "PopUpButton";
    if (dynamic_cast<const SegmentedControl*>(&view))
        return "SegmentedControl";
    if (dynamic_cast<const Slider*>(&view))
        return "Slider";
    if (dynamic_cast<const Stepper*>(&view))
        return "Stepper";
    if (dynamic_cast<const ProgressIndicator*>(&view))
        return "ProgressIndicator";
    if (dynamic_cast<const ImageView*>(&view))
        return "ImageView";
    if (dynamic_cast<const TextView*>(&view))
        return "TextView";
    if (dynamic_cast<const TextField*>(&view))
        return "TextField";
    if (dynamic_cast<const Button*>(&view))
        return "Button";
    if (dynamic_cast<const Matrix*>(&view))
        return "Matrix";
    return "View";
}

// A cell of a matrix, as a button of the matrix's.
void outlineCell(const Matrix& matrix, std::size_t index, std::size_t depth, std::string& out)
{
    // The index must be below the number of cells; it is not checked here.
    const auto& cell = *matrix.cells()[index];
    auto pixels = pixelFrame(matrix.cellFrame(index), matrix.frame().height);
    // The y written comes from the rounded pixels, not from the frame. With y 10.4 and height 20.3
    // in a parent 100 high, top is 69 and height 20, so y is written as 11 although 10.4 alone
    // would round to 10.
    int parentPixels = static_cast<int>(std::lround(matrix.frame().height));
    std::string line(depth * 2, ' ');
    line += "Button frame=(" + std::to_string(pixels.x) + ", " + std::to_string(parentPixels - pixels.top - pixels.height) + ", "
        + std::to_string(pixels.width) + ", " + std::to_string(pixels.height) + ")";
    line += " title=" + ViewDescription::quoted(cell.title());
    line += std::string(" state=") + std::string(controlStateName(cell.state()));
    // A disabled matrix makes all its cells read as disabled.
    if (!cell.isEnabled() || !matrix.isEnabled())
        line += " disabled";
    out += line + "\n";
}

// The frame is passed in rather than read from the view, because the window's content and a scroll
// view's document are placed by the caller. parentHeight must be the height of the area that frame
// lies in, or the flip gives a wrong y.
void outlineView(View& view, const Rect& frame, double parentHeight, std::size_t depth, std::string& out)
{
    auto pixels = pixelFrame(frame, parentHeight);
    int parentPixels = static_cast<int>(std::lround(parentHeight));
    std::string line(depth * 2, ' ');
    line += kindOf(view);
    line += " frame=(" + std::to_string(pixels.x) + ", " + std::to_string(parentPixels - pixels.top - pixels.height) + ", "
        + std::to_string(pixels.width) + ", " + std::to_string(pixels.height) + ")";
    // Only the first matching branch adds its detail, so the pop-up button is tested ahead of the
    // plain button, as in kindOf().
    if (auto* popup = dynamic_cast<const PopUpButton*>(&view)) {
        line += " title=" + ViewDescription::quoted(PopUpButton::shownTitle(popup->titleOfSelectedItem()));
    } else if (auto* button = dynamic_cast<const Button*>(&view)) {
        line += " title=" + ViewDescription::quoted(button->title());
        if (button->isCheckBox() || button->isRadio())
            line += std::string(" state=") + std::string(controlStateName(button->state()));
    } else if (auto* box = dynamic_cast<const Box*>(&view)) {
        if (box->titlePosition() != TitlePosition::NoTitle && !box->title().empty())
            line += " title=" + ViewDescription::quoted(box->title());
    } else if (auto* field = dynamic_cast<const TextField*>(&view)) {
        // The contents of a secure field are kept out of the outline.
        if (!dynamic_cast<const SecureTextField*>(&view))
            line += " title=" + ViewDescription::quoted(field->stringValue());
    } else if (auto* tabs = dynamic_cast<const TabView*>(&view)) {
        if (auto index = tabs->indexOfSelectedItem())
            line += " selected=" + std::to_string(*index);
    } else if (auto* segments = dynamic_cast<const SegmentedControl*>(&view)) {
        line += " selected=" + std::to_string(segments->selectedSegment());
    }
    if (auto* control = dynamic_cast<const Control*>(&view); control && !control->isEnabled())
        line += " disabled";
    // Views with no kind of their own are told apart by what they draw, so their drawn texts are
    // added to the line.
    if (kindOf(view) == "View")
        line += describeDrawn(view.drawContent(dynamic_cast<const Control*>(&view) != nullptr));
    out += line + "\n";

    // Cells are not subviews, so they are written from the matrix's own list, and the walk stops
    // here.
    if (auto* matrix = dynamic_cast<const Matrix*>(&view)) {
        for (std::size_t index = 0; index < matrix->cells().size(); ++index)
            outlineCell(*matrix, index, depth + 1, out);
        return;
    }

    // From here on this view is the parent, so its height is the one that children's frames are
    // flipped against.
    double height = frame.height;
    if (auto* tabs = dynamic_cast<const TabView*>(&view)) {
        // Only the selected tab's view is outlined; the other tabs add nothing.
        if (auto* item = tabs->selectedItem(); item && item->view() && !item->view()->isHidden())
            outlineView(*item->view(), item->view()->frame(), height, depth + 1, out);
        return;
    }
    if (auto* scroll = dynamic_cast<const ScrollView*>(&view)) {
        // The document starts at the top of what is shown, whatever its height.
        if (auto& document = scroll->documentView(); document && !document->isHidden()) {
            Rect placed = document->frame();
            // Puts the document's upper edge at the scroll view's. A document 300 high in a view
            // 100 high gets y = -200, which makes its top pixel 0. Its own origin is ignored, so
            // the scroll position does not show in the outline.
            placed = { 0, height - placed.height, placed.width, placed.height };
            outlineView(*document, placed, height, depth + 1, out);
        }
        return;
    }
    // Controls draw their own inside; only plain views and boxes show subviews.
    if (dynamic_cast<const Control*>(&view) || dynamic_cast<const WebView*>(&view) || dynamic_cast<const ProgressIndicator*>(&view))
        return;
    for (const auto& child : view.subviews())
        if (child && !child->isHidden())
            outlineView(*child, child->frame(), height, depth + 1, out);
}

} // namespace

std::string describeDrawn(const DrawnContent& drawn)
{
    // Nothing painted gives an empty string, while painting without text still gives " drawn", so
    // the two cases stay distinct.
    if (!drawn.painted)
        return {};
    std::string out = " drawn";
    for (const auto& text : drawn.texts)
        out += " text=" + ViewDescription::quoted(text);
    return out;
}

std::string outlineViewTree(const Window& window)
{
    Rect frame = window.frame();
    std::string out = "Window title=" + ViewDescription::quoted(window.shownTitle()) + " size=("
        + std::to_string(std::lround(frame.width)) + ", " + std::to_string(std::lround(frame.height)) + ")\n";
    // The content view is taken to fill the window from (0, 0), whatever its own frame says. Depth
    // 1 indents it by two spaces under the window's line.
    if (auto& content = window.contentView(); content && !content->isHidden())
        outlineView(*content, { 0, 0, frame.width, frame.height }, frame.height, 1, out);
    return out;
}

} // namespace platform::ui
