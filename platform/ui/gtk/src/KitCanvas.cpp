// The canvas widget: fixed places for the children, the kit view's drawing under them.
#include "KitCanvas.h"

#include "GtkMirror.h"

#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/View.h>

namespace platform::ui::gtk {

namespace {

// What a canvas keeps besides GTK's own fields.
struct CanvasState {
    // The size the canvas asks for, not the one it was last given: canvasSizeAllocate compares
    // against it and reports a difference, but never writes it.
    int width = 0;
    int height = 0;
    // Negative means that no minimum was set, and canvasMeasure then uses the asked size.
    int minimumWidth = -1;
    int minimumHeight = -1;
    std::function<void(int, int)> resized;
    View* drawn = nullptr;
    bool withSubviews = false;
    // The view's drawing as last made, remade when stale.
    bool stale = true;
    GdkTexture* texture = nullptr;
    // The representation's size in widget units, which can differ from its pixel count: a bitmap
    // 200 pixels wide whose size is 100 is shown 100 wide.
    int textureWidth = 0;
    int textureHeight = 0;
    CanvasDrawing drawing;
    // The view's displayRequests() as of the last drawing, for kitCanvasFollowRequests to compare
    // with.
    std::size_t requests = 0;

    void dropTexture()
    {
        if (texture)
            g_object_unref(texture);
        texture = nullptr;
    }
};

// GObject casts between the instance and its parent type, so `parent` has to stay the first field.
// GObject allocates the instance without running C++ constructors, so the C++ members live behind
// a pointer that canvasInit fills.
struct KitCanvas {
    GtkWidget parent;
    CanvasState* state;
};

struct KitCanvasClass {
    GtkWidgetClass parent;
};

GQuark placeQuark()
{
    static GQuark quark = g_quark_from_static_string("kit-place");
    return quark;
}

// The cast is unchecked: `widget` must be a KitCanvas, between its canvasInit and its
// canvasFinalize.
CanvasState& stateOf(GtkWidget* widget) { return *reinterpret_cast<KitCanvas*>(widget)->state; }

// Draws the view afresh into a texture when what it drew may have changed.
void render(CanvasState& state)
{
    if (!state.stale)
        return;
    // Cleared before the view draws, so a kitCanvasInvalidate made during drawing sets it again
    // and is kept for the next render. The early returns below count as rendered too: an empty
    // canvas stays empty until something marks it stale.
    state.stale = false;
    state.dropTexture();
    state.drawing = {};
    if (!state.drawn || state.width <= 0 || state.height <= 0)
        return;
    DrawnContent content = state.drawn->drawContent(state.withSubviews);
    // A view that asks to be redrawn while it draws is not drawn again for that.
    state.requests = state.drawn->displayRequests();
    // Kept even when no bitmap follows, so kitCanvasDrawing can report texts for a view that gave
    // no image.
    state.drawing.painted = content.painted;
    state.drawing.texts = std::move(content.texts);
    if (!content.painted || !content.representation)
        return;
    const auto& rep = *content.representation;
    // The bytes are copied, because the texture outlives `content`, which ends with this function.
    // The length counts whole rows, including any padding after the last pixel.
    GBytes* bytes = g_bytes_new(rep.bitmapData(), std::size_t(rep.bytesPerRow()) * rep.pixelsHigh());
    state.texture = gdk_memory_texture_new(int(rep.pixelsWide()), int(rep.pixelsHigh()), GDK_MEMORY_R8G8B8A8_PREMULTIPLIED, bytes, rep.bytesPerRow());
    g_bytes_unref(bytes);
    // Rounds to the nearest whole unit: 99.4 gives 99 and 99.5 gives 100.
    state.textureWidth = int(rep.size().width + 0.5);
    state.textureHeight = int(rep.size().height + 0.5);
}

// Children play no part in the size. The minimum is capped at the natural size, as GTK requires:
// with a width of 300, a minimum of 200 gives 200, one of 400 gives 300, and an unset one gives
// 300.
void canvasMeasure(GtkWidget* widget, GtkOrientation orientation, int, int* minimum, int* natural, int* minimumBaseline, int* naturalBaseline)
{
    auto& state = stateOf(widget);
    bool horizontal = orientation == GTK_ORIENTATION_HORIZONTAL;
    *natural = horizontal ? state.width : state.height;
    int least = horizontal ? state.minimumWidth : state.minimumHeight;
    *minimum = least < 0 ? *natural : std::min(least, *natural);
    *minimumBaseline = *naturalBaseline = -1;
}

void canvasSizeAllocate(GtkWidget* widget, int width, int height, int)
{
    auto& state = stateOf(widget);
    // Called at each allocation that differs, not just the first: a canvas asking for 400 by 300
    // and given 500 by 300 reports 500 by 300 until kitCanvasSetSize takes that size over.
    if (state.resized && (width != state.width || height != state.height))
        state.resized(width, height);
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child)) {
        // Hidden children are passed over, and so are those with a surface of their own, such as
        // popovers, which lay themselves out.
        if (!gtk_widget_should_layout(child))
            continue;
        auto* place = static_cast<PixelFrame*>(g_object_get_qdata(G_OBJECT(child), placeQuark()));
        PixelFrame frame = place ? *place : PixelFrame {};
        // GTK wants each child measured before it is given a size, even though the kit's frame decides it.
        int minimum, natural;
        gtk_widget_measure(child, GTK_ORIENTATION_HORIZONTAL, -1, &minimum, &natural, nullptr, nullptr);
        gtk_widget_measure(child, GTK_ORIENTATION_VERTICAL, frame.width, &minimum, &natural, nullptr, nullptr);
        // The position is relative to the canvas. Negative sizes become 0, since GTK takes no
        // negative allocation.
        GtkAllocation allocation { frame.x, frame.top, std::max(frame.width, 0), std::max(frame.height, 0) };
        gtk_widget_size_allocate(child, &allocation, -1);
    }
}

// Rendering waits until here, so several invalidations between two frames cost one drawing. The
// texture is appended before the children because later nodes lie on top.
void canvasSnapshot(GtkWidget* widget, GtkSnapshot* snapshot)
{
    auto& state = stateOf(widget);
    render(state);
    if (state.texture) {
        graphene_rect_t bounds = GRAPHENE_RECT_INIT(0, 0, float(state.textureWidth), float(state.textureHeight));
        gtk_snapshot_append_texture(snapshot, state.texture, &bounds);
    }
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
        gtk_widget_snapshot_child(widget, child, snapshot);
}

void canvasDispose(GObject* object)
{
    GtkWidget* child;
    // Unparenting removes the child from the list, so the first child is asked for afresh each
    // time. A second dispose finds none and does nothing.
    while ((child = gtk_widget_get_first_child(GTK_WIDGET(object))))
        gtk_widget_unparent(child);
    G_OBJECT_CLASS(g_type_class_peek_parent(G_OBJECT_GET_CLASS(object)))->dispose(object);
}

// The state is freed here rather than in dispose, as GTK may still call into a disposed widget. It
// has to go before the parent's finalize, which frees the instance itself.
void canvasFinalize(GObject* object)
{
    auto* canvas = reinterpret_cast<KitCanvas*>(object);
    canvas->state->dropTexture();
    delete canvas->state;
    canvas->state = nullptr;
    G_OBJECT_CLASS(g_type_class_peek_parent(G_OBJECT_GET_CLASS(object)))->finalize(object);
}

void canvasClassInit(gpointer klass, gpointer)
{
    auto* widgetClass = GTK_WIDGET_CLASS(klass);
    widgetClass->measure = canvasMeasure;
    widgetClass->size_allocate = canvasSizeAllocate;
    widgetClass->snapshot = canvasSnapshot;
    G_OBJECT_CLASS(klass)->dispose = canvasDispose;
    G_OBJECT_CLASS(klass)->finalize = canvasFinalize;
    gtk_widget_class_set_css_name(widgetClass, "kitcanvas");
}

void canvasInit(GTypeInstance* instance, gpointer)
{
    reinterpret_cast<KitCanvas*>(instance)->state = new CanvasState;
    // Children are placed at the kit's frames without regard to the canvas's bounds; what sticks
    // out is clipped.
    gtk_widget_set_overflow(GTK_WIDGET(instance), GTK_OVERFLOW_HIDDEN);
}

} // namespace

GType kitCanvasGetType()
{
    // A type name can be registered once per process; the static makes later calls return the same
    // type.
    static GType type = g_type_register_static_simple(GTK_TYPE_WIDGET, "KitCanvas", sizeof(KitCanvasClass), canvasClassInit,
        sizeof(KitCanvas), canvasInit, GTypeFlags(0));
    return type;
}

GtkWidget* kitCanvasNew() { return GTK_WIDGET(g_object_new(KIT_TYPE_CANVAS, nullptr)); }

void kitCanvasSetSize(GtkWidget* widget, int width, int height)
{
    auto& state = stateOf(widget);
    if (state.width == width && state.height == height)
        return;
    state.width = width;
    state.height = height;
    // A canvas without a size renders as empty and is then no longer stale, so gaining a size has
    // to mark it again.
    state.stale = true;
    noteWidgetChange();
    gtk_widget_queue_resize(widget);
}

void kitCanvasSetMinimumSize(GtkWidget* widget, int width, int height)
{
    auto& state = stateOf(widget);
    if (state.minimumWidth == width && state.minimumHeight == height)
        return;
    state.minimumWidth = width;
    state.minimumHeight = height;
    gtk_widget_queue_resize(widget);
}

void kitCanvasOnResized(GtkWidget* widget, std::function<void(int, int)> handler) { stateOf(widget).resized = std::move(handler); }

// Passing nullptr also marks the canvas stale, so the next render drops the old texture and
// empties the texts without touching the former view.
void kitCanvasSetDrawnView(GtkWidget* widget, View* view, bool withSubviews)
{
    auto& state = stateOf(widget);
    if (state.drawn == view && state.withSubviews == withSubviews)
        return;
    state.drawn = view;
    state.withSubviews = withSubviews;
    kitCanvasInvalidate(widget);
}

void kitCanvasInvalidate(GtkWidget* widget)
{
    stateOf(widget).stale = true;
    gtk_widget_queue_draw(widget);
}

void kitCanvasFollowRequests(GtkWidget* widget, std::size_t requests)
{
    auto& state = stateOf(widget);
    // Any difference counts: drawn at count 5, a count of 5 does nothing and 6 invalidates.
    if (state.drawn && state.requests != requests)
        kitCanvasInvalidate(widget);
}

// Renders at once if stale, so the answer is current even before the next frame. The texture made
// on the way is kept, and the next snapshot uses it without drawing again.
CanvasDrawing kitCanvasDrawing(GtkWidget* widget)
{
    auto& state = stateOf(widget);
    render(state);
    return state.drawing;
}

// The frame is stored on the child, so it can be set before the child has a parent;
// canvasSizeAllocate reads it later.
void kitCanvasPlace(GtkWidget* child, PixelFrame frame)
{
    auto* place = static_cast<PixelFrame*>(g_object_get_qdata(G_OBJECT(child), placeQuark()));
    if (place && *place == frame)
        return;
    // Replacing the data runs the old frame's deleter, so `place` must not be used after this.
    g_object_set_qdata_full(G_OBJECT(child), placeQuark(), new PixelFrame(frame), [](gpointer data) { delete static_cast<PixelFrame*>(data); });
    noteWidgetChange();
    // Only an allocation is queued, not a resize, since the canvas's measured size does not depend
    // on its children.
    if (GtkWidget* parent = gtk_widget_get_parent(child))
        gtk_widget_queue_allocate(parent);
}

} // namespace platform::ui::gtk
