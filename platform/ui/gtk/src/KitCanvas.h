// A GTK widget that places its children at the kit's frames, in whole pixels, and may draw a kit view's
// own content under them.
#pragma once

#include <platform/ui/Backend.h>

#include <gtk/gtk.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform::ui::gtk {

GType kitCanvasGetType();
#define KIT_TYPE_CANVAS (platform::ui::gtk::kitCanvasGetType())

GtkWidget* kitCanvasNew();
// The size the canvas asks for and is laid out in.
void kitCanvasSetSize(GtkWidget* canvas, int width, int height);
// The smallest size the canvas accepts when its window gives it more or less room than it asks for (a
// resizable window's content); by default its own size.
void kitCanvasSetMinimumSize(GtkWidget* canvas, int width, int height);
// Hears the size GTK lays the canvas out in whenever it is not the size the canvas asks for (a person
// resized the window). Called while GTK lays out: the handler only notes or posts.
void kitCanvasOnResized(GtkWidget* canvas, std::function<void(int width, int height)> handler);
// The view whose drawRect() is drawn under the children (nullptr: none), with its own subviews over it
// for a view whose subviews have no widgets. The canvas does not own it; the back end clears it before
// the view goes.
void kitCanvasSetDrawnView(GtkWidget* canvas, View* view, bool withSubviews = false);
// The view's drawing is drawn again at the next paint.
void kitCanvasInvalidate(GtkWidget* canvas);
// Drawn again when the view asked to be redrawn (its count of requests) since it was last drawn.
void kitCanvasFollowRequests(GtkWidget* canvas, std::size_t requests);
// What the canvas shows of its view's drawing now: whether it painted anything, and its texts.
struct CanvasDrawing {
    bool painted = false;
    std::vector<std::string> texts;
};
CanvasDrawing kitCanvasDrawing(GtkWidget* canvas);
// Places `child` (a child of some canvas) at `frame`.
void kitCanvasPlace(GtkWidget* child, PixelFrame frame);

} // namespace platform::ui::gtk
