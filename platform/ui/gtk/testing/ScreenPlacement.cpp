// Windows as the X server has them, for the windowed tests.
#include "ScreenPlacement.h"

#include <platform/core/RunLoop.h>

#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/gtk/GtkBackend.h>

#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>

namespace platform::ui::gtk::test {

namespace {

// The failures raised here for a screen picture share one domain and code, so only the message
// tells them apart.
Error screenError(std::string message) { return Error("platform.ui.gtk.test", 2, std::move(message)); }

// Takes a window or a popover alike, since both are a GtkNative with a surface of their own. Null
// comes back as none before the cast, and so does a widget that is not mapped or a surface that
// belongs to another GDK back end.
std::optional<std::pair<Display*, ::Window>> xWindowOf(void* gtkWindow)
{
    if (!gtkWindow || !gtk_widget_get_mapped(GTK_WIDGET(gtkWindow)))
        return std::nullopt;
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(gtkWindow));
    if (!surface || !GDK_IS_X11_SURFACE(surface))
        return std::nullopt;
    return std::pair { gdk_x11_display_get_xdisplay(gdk_surface_get_display(surface)), gdk_x11_surface_get_xid(surface) };
}

// The values of type `type` (atoms or windows) that the property `name` of the window holds.
std::vector<unsigned long> valuesOf(Display* display, ::Window window, const char* name, Atom type)
{
    Atom found;
    int format;
    unsigned long count = 0, left;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    // At most 32 items are asked for; a longer property is cut there. Xlib hands format 32 items
    // over as an array of C longs, eight bytes each on a 64-bit system, so the cast must stay
    // unsigned long and not a 32-bit type. A missing property or one of another type leaves the
    // list empty.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 32, False, type, &found, &format, &count, &left, &data)
            == Success
        && data && found == type && format == 32)
        values.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + count);
    // Xlib may allocate the buffer even when the property has no items or the wrong type, so it is
    // freed apart from the test above.
    if (data)
        XFree(data);
    return values;
}

std::vector<unsigned long> atomsOf(Display* display, ::Window window, const char* name) { return valuesOf(display, window, name, XA_ATOM); }

bool holds(const std::vector<unsigned long>& atoms, Display* display, const char* name)
{
    return std::find(atoms.begin(), atoms.end(), XInternAtom(display, name, False)) != atoms.end();
}

// What the window tells a window manager about itself.
void readManagerHints(Display* display, ::Window window, ScreenPlacement& place)
{
    place.dialog = holds(atomsOf(display, window, "_NET_WM_WINDOW_TYPE"), display, "_NET_WM_WINDOW_TYPE_DIALOG");
    place.modal = holds(atomsOf(display, window, "_NET_WM_STATE"), display, "_NET_WM_STATE_MODAL");
    // This property belongs to the root window, not to the window asked about. Without a manager
    // to set it the list is empty and the window counts as inactive.
    auto active = valuesOf(display, DefaultRootWindow(display), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    place.active = !active.empty() && active.front() == window;
    XSizeHints hints;
    long supplied = 0;
    // Without size hints the least and largest sizes keep their zeros. Anything read after this
    // return would be skipped for such a window.
    if (!XGetWMNormalHints(display, window, &hints, &supplied))
        return;
    if (hints.flags & PMinSize) {
        place.minWidth = hints.min_width;
        place.minHeight = hints.min_height;
    }
    if (hints.flags & PMaxSize) {
        place.maxWidth = hints.max_width;
        place.maxHeight = hints.max_height;
    }
}

std::optional<ScreenPlacement> placementOf(void* gtkWindow)
{
    auto x = xWindowOf(gtkWindow);
    if (!x)
        return std::nullopt;
    auto [display, window] = *x;
    // What GTK asked for has reached the server.
    XSync(display, False);
    XWindowAttributes attributes;
    // IsViewable needs every ancestor mapped too, so a window whose frame is not mapped yet still
    // counts as not shown.
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return std::nullopt;
    ScreenPlacement place;
    place.window = window;
    place.width = attributes.width;
    place.height = attributes.height;
    ::Window child;
    // The attributes give a position relative to the parent, which is the frame under a window
    // manager, so the window's own origin is translated to the root instead. A window at 5, 24
    // inside a borderless frame at 100, 80 gives 105, 104.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &place.x, &place.y, &child);
    ::Window transientFor = 0;
    if (XGetTransientForHint(display, window, &transientFor))
        place.transientFor = transientFor;
    readManagerHints(display, window, place);
    // A window manager's frame holds the window: the root window's child on its way up is the frame.
    ::Window root = DefaultRootWindow(display), topLevel = window;
    for (;;) {
        ::Window rootOf, parent, *children = nullptr;
        unsigned count = 0;
        // The child list is not wanted here, but Xlib allocates it with each query, so it is freed
        // on every turn.
        if (!XQueryTree(display, topLevel, &rootOf, &parent, &children, &count))
            break;
        if (children)
            XFree(children);
        // Without a manager the parent is the root on the first turn and topLevel stays the window
        // itself.
        if (parent == root || parent == 0)
            break;
        topLevel = parent;
    }
    XWindowAttributes frame = attributes;
    if (topLevel != window)
        XGetWindowAttributes(display, topLevel, &frame);
    // The top-level window's place is the outer corner of its border, on the root window.
    place.frameX = frame.x;
    place.frameY = frame.y;
    // X leaves the border out of a window's width: 640 pixels with a border of 1 take up 642.
    place.frameWidth = frame.width + 2 * frame.border_width;
    place.frameHeight = frame.height + 2 * frame.border_width;
    ::Window rootOf, parent, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, root, &rootOf, &parent, &children, &count)) {
        // The server lists children from the bottom up, so a higher index lies nearer the viewer.
        // Unmapped children are counted too, so only the order of two indices means anything, not
        // the gap between them.
        for (unsigned i = 0; i < count; ++i)
            if (children[i] == topLevel)
                place.stackedAt = int(i);
        if (children)
            XFree(children);
    }
    return place;
}

Display* anyDisplay()
{
    GdkDisplay* display = gdk_display_get_default();
    return display && GDK_IS_X11_DISPLAY(display) ? gdk_x11_display_get_xdisplay(display) : nullptr;
}

// Writes through a pointer to a local of waitForPaints, so the handler must not outlive that
// local.
void onAfterPaint(GdkFrameClock*, gpointer painted) { *static_cast<bool*>(painted) = true; }

// Waits on the main loop until each window has been drawn once more from now on, so the server holds its
// pixels (a window just mapped may not have drawn itself yet).
void waitForPaints(const std::vector<ScreenPlacement>& windows)
{
    GdkDisplay* display = gdk_display_get_default();
    for (const auto& window : windows) {
        // The lookup finds only surfaces GDK made on this display; a placement without one, such
        // as a view's with its window of 0, is passed over without waiting.
        GdkSurface* surface = gdk_x11_surface_lookup_for_display(GDK_X11_DISPLAY(display), ::Window(window.window));
        GtkNative* native = surface ? gtk_native_get_for_surface(surface) : nullptr;
        GdkFrameClock* clock = surface ? gdk_surface_get_frame_clock(surface) : nullptr;
        if (!native || !clock)
            continue;
        bool painted = false;
        // Connected before the frame is requested, so the paint it waits for cannot go by unseen.
        gulong handler = g_signal_connect(clock, "after-paint", G_CALLBACK(onAfterPaint), &painted);
        gtk_widget_queue_draw(GTK_WIDGET(native));
        gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_PAINT);
        // The limit only guards against a window that never draws.
        RunLoop::main().runUntil([&] { return painted; }, std::chrono::seconds(60));
        // Needed after a timeout as well: a later frame would otherwise write to a variable that
        // is gone.
        g_signal_handler_disconnect(clock, handler);
    }
}

} // namespace

std::optional<ScreenPlacement> screenPlacement(Window& window) { return placementOf(shownWindow(window)); }

std::optional<ScreenPlacement> shownAlertPlacement() { return placementOf(shownAlertWindow()); }

std::optional<ScreenPlacement> shownPopUpListPlacement(Window& window, std::string_view identifier)
{
    auto* popUp = static_cast<GtkWidget*>(shownWidget(window, identifier));
    if (!popUp || !GTK_IS_DROP_DOWN(popUp))
        return std::nullopt;
    // The drop-down's list is a popover of its own, a surface over the window.
    for (GtkWidget* child = gtk_widget_get_first_child(popUp); child; child = gtk_widget_get_next_sibling(child))
        if (GTK_IS_POPOVER(child) && gtk_widget_get_visible(child))
            return placementOf(child);
    return std::nullopt;
}

// The frame fields stay 0, so a view's placement is no use to screenPNG, which measures by frames.
std::optional<ScreenPlacement> shownViewPlacement(Window& window, std::string_view identifier)
{
    auto* widget = static_cast<GtkWidget*>(shownWidget(window, identifier));
    GtkNative* native = widget && gtk_widget_get_mapped(widget) ? gtk_widget_get_native(widget) : nullptr;
    auto x = native ? xWindowOf(native) : std::nullopt;
    graphene_rect_t bounds;
    if (!x || !gtk_widget_compute_bounds(widget, GTK_WIDGET(native), &bounds))
        return std::nullopt;
    double offsetX = 0, offsetY = 0;
    // Bounds count from the native widget's corner, which can lie inside its surface, for instance
    // within a shadow's margin. With bounds at 20, 30 and an offset of 14, 12 the point translated
    // is 34, 42 of the X window.
    gtk_native_get_surface_transform(native, &offsetX, &offsetY);
    ScreenPlacement place;
    ::Window child;
    XTranslateCoordinates(x->first, x->second, DefaultRootWindow(x->first), int(bounds.origin.x + offsetX), int(bounds.origin.y + offsetY),
        &place.x, &place.y, &child);
    place.width = int(bounds.size.width);
    place.height = int(bounds.size.height);
    return place;
}

bool viewIsUncovered(Window& window, std::string_view identifier)
{
    auto view = shownViewPlacement(window, identifier);
    auto x = xWindowOf(shownWindow(window));
    if (!view || !x)
        return false;
    auto [display, own] = *x;
    XSync(display, False);
    const ::Window root = DefaultRootWindow(display);
    const int pointX = view->x + view->width / 2, pointY = view->y + view->height / 2;
    // Down from the root through the topmost mapped child holding the point at each level.
    ::Window at = root, child = 0;
    int inX = 0, inY = 0;
    // Each step translates the same root point afresh into the window reached so far, so no
    // offsets add up. The descent ends where no mapped child holds the point. It goes on into
    // child windows of the window itself, and ending in one of those gives false.
    while (XTranslateCoordinates(display, root, at, pointX, pointY, &inX, &inY, &child) && child)
        at = child;
    return at == own;
}

Expected<std::vector<std::uint8_t>> screenPNG(const std::vector<ScreenPlacement>& windows)
{
    Display* display = anyDisplay();
    if (!display)
        return screenError("no X display");
    if (windows.empty())
        return screenError("no window to take");
    // Starts as an empty rectangle at the first frame's corner and grows. Frames of 400x300 at
    // 100, 100 and 200x200 at 450, 350 give 100 to 650 across and 100 to 550 down.
    int left = windows.front().frameX, top = windows.front().frameY, right = left, bottom = top;
    for (const auto& window : windows) {
        left = std::min(left, window.frameX);
        top = std::min(top, window.frameY);
        right = std::max(right, window.frameX + window.frameWidth);
        bottom = std::max(bottom, window.frameY + window.frameHeight);
    }
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));
    // Clipped to the screen because XGetImage on the root window raises a protocol error for a
    // rectangle that reaches beyond it.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, screenWidth);
    bottom = std::min(bottom, screenHeight);
    if (right <= left || bottom <= top)
        return screenError("the windows lie off the screen");
    // Paint first, then sync: the sync makes the server work through the drawing requests before
    // the pixels are read.
    waitForPaints(windows);
    XSync(display, False);
    // Reading the root window takes in the windows lying over it, so overlaps come out as they are
    // on the screen.
    XImage* image = XGetImage(display, DefaultRootWindow(display), left, top, unsigned(right - left), unsigned(bottom - top), AllPlanes, ZPixmap);
    if (!image)
        return screenError("the screen cannot be read");
    auto rep = BitmapImageRep::create(std::uint32_t(right - left), std::uint32_t(bottom - top));
    if (!rep) {
        XDestroyImage(image);
        return rep.error();
    }
    std::uint8_t* pixels = (*rep)->bitmapData();
    for (int y = 0; y < bottom - top; ++y)
        for (int x = 0; x < right - left; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            // Rows are stepped by bytesPerRow, which need not equal four times the width.
            std::uint8_t* out = pixels + std::size_t(y) * (*rep)->bytesPerRow() + std::size_t(x) * 4;
            // The mask picks the channel and its count of trailing zeros shifts it down: with a
            // red mask of 0xff0000, pixel 0x336699 gives 0x33. This relies on masks that are not
            // zero and are eight bits wide.
            out[0] = std::uint8_t((pixel & image->red_mask) >> __builtin_ctzl(image->red_mask));
            out[1] = std::uint8_t((pixel & image->green_mask) >> __builtin_ctzl(image->green_mask));
            out[2] = std::uint8_t((pixel & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
            // The screen's pixels carry no opacity of their own, so each is written as opaque.
            out[3] = 255;
        }
    XDestroyImage(image);
    return (*rep)->pngData();
}

} // namespace platform::ui::gtk::test
