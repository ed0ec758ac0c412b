// The canvas widget: fixed places for the children, the kit view's drawing under them.
#include "KitCanvas.h"

#include "GtkMirror.h"

#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/View.h>

namespace platform::ui::gtk {

namespace {

struct KitCanvas {
    GtkWidget parent;
    int width;
    int height;
    View* drawn;
};

struct KitCanvasClass {
    GtkWidgetClass parent;
};

GQuark placeQuark()
{
    static GQuark quark = g_quark_from_static_string("kit-place");
    return quark;
}

KitCanvas* asCanvas(GtkWidget* widget) { return reinterpret_cast<KitCanvas*>(widget); }

void canvasMeasure(GtkWidget* widget, GtkOrientation orientation, int, int* minimum, int* natural, int* minimumBaseline, int* naturalBaseline)
{
    auto* canvas = asCanvas(widget);
    *minimum = *natural = orientation == GTK_ORIENTATION_HORIZONTAL ? canvas->width : canvas->height;
    *minimumBaseline = *naturalBaseline = -1;
}

void canvasSizeAllocate(GtkWidget* widget, int, int, int)
{
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child)) {
        if (!gtk_widget_should_layout(child))
            continue;
        auto* place = static_cast<PixelFrame*>(g_object_get_qdata(G_OBJECT(child), placeQuark()));
        PixelFrame frame = place ? *place : PixelFrame {};
        // GTK wants each child measured before it is given a size, even though the kit's frame decides it.
        int minimum, natural;
        gtk_widget_measure(child, GTK_ORIENTATION_HORIZONTAL, -1, &minimum, &natural, nullptr, nullptr);
        gtk_widget_measure(child, GTK_ORIENTATION_VERTICAL, frame.width, &minimum, &natural, nullptr, nullptr);
        GtkAllocation allocation { frame.x, frame.top, std::max(frame.width, 0), std::max(frame.height, 0) };
        gtk_widget_size_allocate(child, &allocation, -1);
    }
}

void canvasSnapshot(GtkWidget* widget, GtkSnapshot* snapshot)
{
    auto* canvas = asCanvas(widget);
    if (canvas->drawn && canvas->width > 0 && canvas->height > 0) {
        auto rep = canvas->drawn->bitmapImageRepForCachingDisplay();
        if (rep) {
            canvas->drawn->cacheDisplay(rep);
            auto png = rep->pngData();
            GBytes* bytes = g_bytes_new(png.data(), png.size());
            if (GdkTexture* texture = gdk_texture_new_from_bytes(bytes, nullptr)) {
                graphene_rect_t bounds = GRAPHENE_RECT_INIT(0, 0, float(canvas->width), float(canvas->height));
                gtk_snapshot_append_texture(snapshot, texture, &bounds);
                g_object_unref(texture);
            }
            g_bytes_unref(bytes);
        }
    }
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
        gtk_widget_snapshot_child(widget, child, snapshot);
}

void canvasDispose(GObject* object)
{
    GtkWidget* child;
    while ((child = gtk_widget_get_first_child(GTK_WIDGET(object))))
        gtk_widget_unparent(child);
    G_OBJECT_CLASS(g_type_class_peek_parent(G_OBJECT_GET_CLASS(object)))->dispose(object);
}

void canvasClassInit(gpointer klass, gpointer)
{
    auto* widgetClass = GTK_WIDGET_CLASS(klass);
    widgetClass->measure = canvasMeasure;
    widgetClass->size_allocate = canvasSizeAllocate;
    widgetClass->snapshot = canvasSnapshot;
    G_OBJECT_CLASS(klass)->dispose = canvasDispose;
    gtk_widget_class_set_css_name(widgetClass, "kitcanvas");
}

void canvasInit(GTypeInstance* instance, gpointer)
{
    auto* canvas = reinterpret_cast<KitCanvas*>(instance);
    canvas->width = canvas->height = 0;
    canvas->drawn = nullptr;
    gtk_widget_set_overflow(GTK_WIDGET(instance), GTK_OVERFLOW_HIDDEN);
}

} // namespace

GType kitCanvasGetType()
{
    static GType type = g_type_register_static_simple(GTK_TYPE_WIDGET, "KitCanvas", sizeof(KitCanvasClass), canvasClassInit,
        sizeof(KitCanvas), canvasInit, GTypeFlags(0));
    return type;
}

GtkWidget* kitCanvasNew() { return GTK_WIDGET(g_object_new(KIT_TYPE_CANVAS, nullptr)); }

void kitCanvasSetSize(GtkWidget* widget, int width, int height)
{
    auto* canvas = asCanvas(widget);
    if (canvas->width == width && canvas->height == height)
        return;
    canvas->width = width;
    canvas->height = height;
    noteWidgetChange();
    gtk_widget_queue_resize(widget);
}

void kitCanvasSetDrawnView(GtkWidget* widget, View* view)
{
    auto* canvas = asCanvas(widget);
    if (canvas->drawn == view)
        return;
    canvas->drawn = view;
    gtk_widget_queue_draw(widget);
}

void kitCanvasPlace(GtkWidget* child, PixelFrame frame)
{
    auto* place = static_cast<PixelFrame*>(g_object_get_qdata(G_OBJECT(child), placeQuark()));
    if (place && *place == frame)
        return;
    g_object_set_qdata_full(G_OBJECT(child), placeQuark(), new PixelFrame(frame), [](gpointer data) { delete static_cast<PixelFrame*>(data); });
    noteWidgetChange();
    if (GtkWidget* parent = gtk_widget_get_parent(child))
        gtk_widget_queue_allocate(parent);
}

} // namespace platform::ui::gtk
