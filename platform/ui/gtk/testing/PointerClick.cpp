// Faked pointer clicks, drags and keys for the windowed tests.
#include "PointerClick.h"

#include <platform/ui/View.h>
#include <platform/ui/gtk/GtkBackend.h>

#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <string>

namespace platform::ui::gtk::test {

namespace {

Error pointerError(std::string message) { return Error("platform.ui.gtk.test", 1, std::move(message)); }

// Where the X server puts the pointer for the points of a view.
struct ScreenPlaces {
    // Borrowed from GDK, which keeps the connection; it is not closed here.
    Display* display = nullptr;
    // Root window coordinates, in the order the points were asked for.
    std::vector<std::pair<int, int>> points;
};

// Both conditions are checked before any input is faked: the widget's window has an X11 surface,
// and the server offers the XTEST extension.
Expected<Display*> displayOf(GtkWidget* widget)
{
    GtkNative* native = gtk_widget_get_native(widget);
    GdkSurface* surface = native ? gtk_native_get_surface(native) : nullptr;
    if (!surface || !GDK_IS_X11_SURFACE(surface))
        return pointerError("the window is not on an X display");
    Display* display = gdk_x11_display_get_xdisplay(gdk_surface_get_display(surface));
    int eventBase, errorBase, major, minor;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
        return pointerError("the display takes no faked input");
    return display;
}

// The root window's points of the points of `widget`, in GTK's coordinates (origin top left).
Expected<ScreenPlaces> screenPlaces(GtkWidget* widget, std::string_view name, const std::vector<graphene_point_t>& inWidget)
{
    // Callers hand over a failed lookup as null and rely on this check to turn it into an error,
    // so it has to come before anything reads the widget.
    if (!widget || !gtk_widget_get_mapped(widget))
        return pointerError("\"" + std::string(name) + "\" is not on the screen");
    auto display = displayOf(widget);
    if (!display)
        return display.error();
    // Not checked again: displayOf has already found both the native and its surface.
    GtkNative* native = gtk_widget_get_native(widget);
    GdkSurface* surface = gtk_native_get_surface(native);
    // The native widget's origin lies inside its surface by the width of any shadow or frame.
    double offsetX = 0, offsetY = 0;
    gtk_native_get_surface_transform(native, &offsetX, &offsetY);
    ScreenPlaces places { *display, {} };
    for (const auto& point : inWidget) {
        // Each point goes from the widget to its native, then to the surface, then to the root
        // window. With (40, 10) in the native, an offset of (14, 12) and a surface at (100, 100)
        // on the root, the pointer goes to (154, 122).
        graphene_point_t inNative;
        if (!gtk_widget_compute_point(widget, GTK_WIDGET(native), &point, &inNative))
            return pointerError("\"" + std::string(name) + "\" has no place in its window");
        ::Window child;
        int rootX = 0, rootY = 0;
        // The server is asked at the time of the call, so the answer holds for where the window is
        // now; a window moved afterwards needs new places. Fractions are cut off before the
        // translation. `child` is filled because the call demands it, and is not used.
        XTranslateCoordinates(*display, gdk_x11_surface_get_xid(surface), DefaultRootWindow(*display), int(inNative.x + offsetX),
            int(inNative.y + offsetY), &rootX, &rootY, &child);
        places.points.emplace_back(rootX, rootY);
    }
    return places;
}

// In the widget's own coordinates, as screenPlaces expects them.
graphene_point_t centreOf(GtkWidget* widget)
{
    return GRAPHENE_POINT_INIT(float(gtk_widget_get_width(widget)) / 2, float(gtk_widget_get_height(widget)) / 2);
}

// `points` in the view's coordinates (origin lower left); none means the widget's centre.
Expected<ScreenPlaces> screenPlaces(Window& window, std::string_view identifier, const std::vector<Point>& points)
{
    // When the view has no widget, `inWidget` stays empty and the call at the end reports the
    // error under the identifier.
    auto* widget = static_cast<GtkWidget*>(shownWidget(window, identifier));
    std::vector<graphene_point_t> inWidget;
    if (widget && points.empty()) {
        inWidget.push_back(centreOf(widget));
    } else if (widget) {
        // The kit's points from the lower left of the view's own height, GTK's from the widget's top.
        double height = window.findView(identifier)->frame().height;
        // In a view 100 high, the kit's (10, 30) becomes (10, 70) from the top.
        for (const auto& point : points)
            inWidget.push_back(GRAPHENE_POINT_INIT(float(point.x), float(height - point.y)));
    }
    return screenPlaces(widget, identifier, inWidget);
}

// Uses the first point only, and there must be one. The pointer moves first because a faked button
// event carries no position: it lands wherever the pointer is.
void clickAt(const ScreenPlaces& places)
{
    auto [x, y] = places.points.front();
    XTestFakeMotionEvent(places.display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(places.display, 1, True, CurrentTime);
    XTestFakeButtonEvent(places.display, 1, False, CurrentTime);
    // Sends the requests without waiting for them to take effect. GTK handles the click only once
    // its main loop runs, so a caller has to let it run before looking at the result.
    XFlush(places.display);
}

// An empty `at` clicks the widget's centre.
Expected<void> click(Window& window, std::string_view identifier, const std::vector<Point>& at)
{
    auto places = screenPlaces(window, identifier, at);
    if (!places)
        return places.error();
    clickAt(*places);
    return {};
}

// Keysyms of printable Latin-1 characters equal their codes, so 'a' is 0x61 and needs no case of
// its own. The cast to unsigned char keeps bytes above 127 from turning negative.
KeySym keySymOf(char character)
{
    switch (character) {
    case ' ':
        return XK_space;
    case '.':
        return XK_period;
    case '-':
        return XK_minus;
    default:
        return KeySym(static_cast<unsigned char>(character));
    }
}

} // namespace

Expected<void> clickPointerOnView(Window& window, std::string_view identifier) { return click(window, identifier, {}); }

Expected<void> clickPointerOnView(Window& window, std::string_view identifier, Point point)
{
    return click(window, identifier, { point });
}

Expected<void> clickPointerOnAlertButton(std::string_view title)
{
    auto* button = static_cast<GtkWidget*>(shownAlertButton(title));
    // The default point given for a missing button only fills the list: screenPlaces fails on the
    // null widget before it reads any point.
    auto places = screenPlaces(button, title, { button ? centreOf(button) : graphene_point_t {} });
    if (!places)
        return places.error();
    clickAt(*places);
    return {};
}

namespace {

// The label showing `title` below `widget`.
GtkWidget* labelTitled(GtkWidget* widget, std::string_view title)
{
    // The whole text has to match. Unmapped labels are passed over, since the pointer could not
    // reach them. The search goes depth first and takes the first match.
    if (GTK_IS_LABEL(widget) && gtk_widget_get_mapped(widget) && title == gtk_label_get_text(GTK_LABEL(widget)))
        return widget;
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
        if (GtkWidget* found = labelTitled(child, title))
            return found;
    return nullptr;
}

} // namespace

Expected<void> clickPointerOnPopUpListItem(Window& window, std::string_view identifier, std::string_view title)
{
    auto* popUp = static_cast<GtkWidget*>(shownWidget(window, identifier));
    GtkWidget* item = nullptr;
    // The list is looked for in popovers that are direct children of the pop-up's widget, and only
    // while visible. With the list closed, or without such an item, `item` stays null and the
    // error says that the title is not on the screen.
    for (GtkWidget* child = popUp ? gtk_widget_get_first_child(popUp) : nullptr; child && !item; child = gtk_widget_get_next_sibling(child))
        if (GTK_IS_POPOVER(child) && gtk_widget_get_visible(child))
            item = labelTitled(child, title);
    // A popover has its own surface, and screenPlaces starts from the item's native, so the place
    // is right even where the list reaches outside the window.
    auto places = screenPlaces(item, title, { item ? centreOf(item) : graphene_point_t {} });
    if (!places)
        return places.error();
    clickAt(*places);
    return {};
}

// All points are translated before the button goes down, so a point without a place fails the drag
// before any input is faked.
Expected<void> dragPointerOnView(Window& window, std::string_view identifier, const std::vector<Point>& points)
{
    if (points.size() < 2)
        return pointerError("a drag needs two points at least");
    auto places = screenPlaces(window, identifier, points);
    if (!places)
        return places.error();
    Display* display = places->display;
    auto [x, y] = places->points.front();
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    // The button stays down while the pointer visits the remaining points in order, so the release
    // below happens at the last one.
    for (std::size_t i = 1; i < places->points.size(); ++i)
        XTestFakeMotionEvent(display, -1, places->points[i].first, places->points[i].second, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    return {};
}

// Keys go to whichever window has the X input focus, not to a named view, so the caller has to
// give the right field the focus beforehand.
Expected<void> typeKeys(std::string_view text, bool thenReturn)
{
    GdkDisplay* gdkDisplay = gdk_display_get_default();
    if (!gdkDisplay || !GDK_IS_X11_DISPLAY(gdkDisplay))
        return pointerError("no X display");
    Display* xDisplay = gdk_x11_display_get_xdisplay(gdkDisplay);
    int eventBase, errorBase, major, minor;
    if (!XTestQueryExtension(xDisplay, &eventBase, &errorBase, &major, &minor))
        return pointerError("the display takes no faked input");
    auto press = [&](KeySym symbol) {
        // Gives 0 when no key of the current keyboard layout carries the symbol, which ends the
        // typing with an error.
        KeyCode code = XKeysymToKeycode(xDisplay, symbol);
        if (!code)
            return false;
        XTestFakeKeyEvent(xDisplay, code, True, CurrentTime);
        XTestFakeKeyEvent(xDisplay, code, False, CurrentTime);
        return true;
    };
    // The text is taken byte by byte, so a character of several UTF-8 bytes is not typed as one.
    // The keys before a failing character have already been faked when the error returns.
    for (char character : text)
        if (!press(keySymOf(character)))
            return pointerError(std::string("no key types '") + character + "'");
    if (thenReturn)
        press(XK_Return);
    XFlush(xDisplay);
    return {};
}

} // namespace platform::ui::gtk::test
