// A GTK widget that places its children at the kit's frames, in whole pixels, and may draw a kit view's
// own content under them.
#pragma once

#include <platform/ui/Backend.h>

#include <gtk/gtk.h>

namespace platform::ui::gtk {

GType kitCanvasGetType();
#define KIT_TYPE_CANVAS (platform::ui::gtk::kitCanvasGetType())

GtkWidget* kitCanvasNew();
// The size the canvas asks for and is laid out in.
void kitCanvasSetSize(GtkWidget* canvas, int width, int height);
// The view whose drawRect() is drawn under the children (nullptr: none). The canvas does not own it; the
// back end clears it before the view goes.
void kitCanvasSetDrawnView(GtkWidget* canvas, View* view);
// Places `child` (a child of some canvas) at `frame`.
void kitCanvasPlace(GtkWidget* child, PixelFrame frame);

} // namespace platform::ui::gtk
