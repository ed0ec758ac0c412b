// Faked pointer clicks for the windowed tests.
#include "PointerClick.h"

#include <platform/ui/gtk/GtkBackend.h>

#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>

#include <X11/extensions/XTest.h>

#include <string>

namespace platform::ui::gtk::test {

namespace {

Error pointerError(std::string message) { return Error("platform.ui.gtk.test", 1, std::move(message)); }

} // namespace

Expected<void> clickPointerOnView(Window& window, std::string_view identifier)
{
    auto* widget = static_cast<GtkWidget*>(shownWidget(window, identifier));
    if (!widget || !gtk_widget_get_mapped(widget))
        return pointerError("\"" + std::string(identifier) + "\" is not on the screen");
    GtkNative* native = gtk_widget_get_native(widget);
    GdkSurface* surface = native ? gtk_native_get_surface(native) : nullptr;
    if (!surface || !GDK_IS_X11_SURFACE(surface))
        return pointerError("the window is not on an X display");
    graphene_point_t centre = GRAPHENE_POINT_INIT(float(gtk_widget_get_width(widget)) / 2, float(gtk_widget_get_height(widget)) / 2);
    graphene_point_t inNative;
    if (!gtk_widget_compute_point(widget, GTK_WIDGET(native), &centre, &inNative))
        return pointerError("\"" + std::string(identifier) + "\" has no place in its window");
    // The native widget's origin lies inside its surface by the width of any shadow or frame.
    double offsetX = 0, offsetY = 0;
    gtk_native_get_surface_transform(native, &offsetX, &offsetY);
    Display* display = gdk_x11_display_get_xdisplay(gdk_surface_get_display(surface));
    int eventBase, errorBase, major, minor;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
        return pointerError("the display takes no faked input");
    ::Window child;
    int rootX = 0, rootY = 0;
    XTranslateCoordinates(display, gdk_x11_surface_get_xid(surface), DefaultRootWindow(display), int(inNative.x + offsetX),
        int(inNative.y + offsetY), &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    return {};
}

} // namespace platform::ui::gtk::test
