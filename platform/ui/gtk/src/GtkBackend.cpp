// The GTK back end: start-up, the mirror of windows, sheets, alerts and the main menu, and what tests
// read back (outline, screenshot).
#include <platform/ui/gtk/GtkBackend.h>

#include "GLibLoopSource.h"
#include "GtkMirror.h"
#include "KitCanvas.h"

#include <platform/core/File.h>
#include <platform/core/RunLoop.h>
#include <platform/ui/Alert.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/Application.h>
#include <platform/ui/Button.h>
#include <platform/ui/Control.h>
#include <platform/ui/Font.h>
#include <platform/ui/Menu.h>
#include <platform/ui/TabView.h>
#include <platform/ui/TabViewItem.h>
#include <platform/ui/MenuItem.h>
#include <platform/ui/ViewTreeDump.h>
#include <platform/ui/WebView.h>

#include <gdk/x11/gdkx.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>

namespace platform::ui::gtk {

namespace {

Error backendError(Backend::ErrorCode code, std::string message) { return Error(std::string(Backend::errorDomain), code, std::move(message)); }

// Controls sized as the kit's frames ask: GTK's default paddings would not fit a 20-point check box.
constexpr const char* compactStyle = R"css(
window.kit-window { font-size: 13px; }
window.kit-window button, window.kit-window dropdown > button { min-height: 0; min-width: 0; padding: 0 6px; }
window.kit-window checkbutton { min-height: 0; padding: 0; }
window.kit-window checkbutton > check, window.kit-window checkbutton > radio { margin: 0 4px 0 0; min-width: 14px; min-height: 14px; }
window.kit-window entry { min-height: 0; padding: 0 4px; }
window.kit-window scale { padding: 0; min-height: 0; }
window.kit-window progressbar > trough, window.kit-window progressbar > trough > progress { min-height: 6px; }
window.kit-window .kit-stepper-arrow { padding: 0; min-height: 0; }
window.kit-window .kit-table-header { border-radius: 0; }
window.kit-window scrolledwindow.kit-table { background: @theme_base_color; }
window.kit-window .kit-selected-row { background: alpha(@theme_selected_bg_color, 0.8); color: @theme_selected_fg_color; }
kitcanvas.kit-box { border: 1px solid alpha(currentColor, 0.25); border-radius: 5px; }
kitcanvas.kit-box.kit-separator { border-width: 1px 0 0 0; border-radius: 0; }
window.kit-window.kit-over { outline: 1px solid alpha(currentColor, 0.45); outline-offset: -1px; }
/* A pop-up list is drawn to its surface's edges: without a compositor its margin, shadow and rounded
   corners showed black. */
window.kit-window popover { margin: 0; padding: 0; }
window.kit-window popover > contents { box-shadow: none; border-radius: 0; border: 1px solid alpha(currentColor, 0.3); margin: 0; }
)css";

Size pangoMeasure(std::string_view text, const Font& font, double maxWidth)
{
    // Pango objects are not for several threads at once; measuring is rare enough to take turns.
    static std::mutex mutex;
    static PangoFontMap* fontMap = pango_cairo_font_map_new();
    std::lock_guard lock(mutex);
    PangoContext* context = pango_font_map_create_context(fontMap);
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* description = pango_font_description_from_string(font.family == Font::systemFamily ? "Sans" : font.family.c_str());
    pango_font_description_set_absolute_size(description, font.size * PANGO_SCALE);
    pango_font_description_set_weight(description, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, description);
    pango_layout_set_text(layout, text.data(), int(text.size()));
    if (maxWidth > 0) {
        pango_layout_set_width(layout, int(maxWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    pango_font_description_free(description);
    g_object_unref(layout);
    g_object_unref(context);
    return { double(width), double(height) };
}

class GtkBackendImpl final : public Backend {
public:
    GtkBackendImpl();
    ~GtkBackendImpl() override;

    BackendKind kind() const override { return BackendKind::Windowed; }
    void refresh() override;
    Expected<std::vector<std::uint8_t>> snapshotPNG(Window& window) override;
    Expected<std::string> shownOutline(Window& window) override;

    WindowMirror* mirrorOf(const Window& window);
    GtkWidget* alertWindow() const { return m_alertWindow; }

private:
    void syncWindow(WindowMirror& mirror);
    WindowMirror* parentFor(const WindowMirror& mirror);
    void followKitSize(WindowMirror& mirror, int width, int height);
    void restack();
    void syncNode(Node& node, Window& window);
    void syncMenu(WindowMirror& mirror);
    void syncAlert();
    std::unique_ptr<WindowMirror> makeMirror(Window& window);

    bool m_refreshing = false;
    // Whether a window came on the screen during this refresh, which may have covered one opened over it.
    bool m_presented = false;
    std::vector<std::unique_ptr<WindowMirror>> m_mirrors;
    Alert* m_alert = nullptr;
    GtkWidget* m_alertWindow = nullptr;
    GtkCssProvider* m_css = nullptr;
};

GtkBackendImpl* g_backend = nullptr;

void watchPaints(WindowMirror& mirror);

GtkBackendImpl::GtkBackendImpl()
{
    m_css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(m_css, compactStyle, -1);
    gtk_style_context_add_provider_for_display(gdk_display_get_default(), GTK_STYLE_PROVIDER(m_css), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_backend = this;
}

GtkBackendImpl::~GtkBackendImpl()
{
    g_backend = nullptr;
    m_mirrors.clear();
    if (m_alertWindow)
        gtk_window_destroy(GTK_WINDOW(m_alertWindow));
    g_object_unref(m_css);
}

WindowMirror* GtkBackendImpl::mirrorOf(const Window& window)
{
    for (auto& mirror : m_mirrors)
        if (mirror->window == &window && !mirror->alive.expired())
            return mirror.get();
    return nullptr;
}

gboolean onCloseRequest(GtkWindow* gtkWindow, gpointer)
{
    auto window = std::dynamic_pointer_cast<Window>(kitWindowOf(GTK_WIDGET(gtkWindow)));
    if (window && window->closeButton() && !window->attachedSheet())
        window->closeButton()->performClick();
    // The mirror hides the window once the kit has closed it.
    return TRUE;
}

Point kitPoint(GtkWidget* root, double x, double y) { return { x, gtk_widget_get_height(root) - y }; }

// Whether a press at the view goes to the kit rather than to a widget of GTK's: views drawn on a canvas,
// plain ones and controls of a page's own (a tone circle), take the mouse themselves.
bool kitTakesPress(View* hit) { return hit && (!dynamic_cast<Control*>(hit) || widgetKindFor(*hit) == WidgetKind::Canvas); }

std::shared_ptr<Window> pressedWindow(GtkGesture* gesture)
{
    GtkWidget* root = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(gesture));
    return std::dynamic_pointer_cast<Window>(kitWindowOf(root));
}

void onRootDragBegin(GtkGestureDrag* gesture, double x, double y, gpointer)
{
    GtkWidget* root = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(gesture));
    auto window = pressedWindow(GTK_GESTURE(gesture));
    Point point = kitPoint(root, x, y);
    if (!window || !window->contentView() || window->attachedSheet() || !kitTakesPress(window->contentView()->hitTest(point))) {
        gtk_gesture_set_state(GTK_GESTURE(gesture), GTK_EVENT_SEQUENCE_DENIED);
        return;
    }
    gtk_gesture_set_state(GTK_GESTURE(gesture), GTK_EVENT_SEQUENCE_CLAIMED);
    window->pressPointer(point);
}

// Where the drag is now, from where it began and how far it went.
Point dragPoint(GtkGestureDrag* gesture, double offsetX, double offsetY)
{
    GtkWidget* root = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(gesture));
    double x = 0, y = 0;
    gtk_gesture_drag_get_start_point(gesture, &x, &y);
    return kitPoint(root, x + offsetX, y + offsetY);
}

void onRootDragUpdate(GtkGestureDrag* gesture, double offsetX, double offsetY, gpointer)
{
    if (auto window = pressedWindow(GTK_GESTURE(gesture)))
        window->dragPointer(dragPoint(gesture, offsetX, offsetY));
}

void onRootDragEnd(GtkGestureDrag* gesture, double offsetX, double offsetY, gpointer)
{
    if (auto window = pressedWindow(GTK_GESTURE(gesture)))
        window->releasePointer(dragPoint(gesture, offsetX, offsetY));
}

void onRootDragCancel(GtkGesture* gesture, GdkEventSequence*, gpointer)
{
    if (auto window = pressedWindow(gesture); window && window->isPointerHeld()) {
        double x = 0, y = 0;
        gtk_gesture_drag_get_start_point(GTK_GESTURE_DRAG(gesture), &x, &y);
        window->releasePointer(kitPoint(gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(gesture)), x, y));
    }
}

void onRootMotion(GtkEventControllerMotion* motion, double x, double y, gpointer)
{
    GtkWidget* root = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(motion));
    if (auto window = std::dynamic_pointer_cast<Window>(kitWindowOf(root)))
        window->mouseMovedTo(kitPoint(root, x, y));
}

std::unique_ptr<WindowMirror> GtkBackendImpl::makeMirror(Window& window)
{
    auto mirror = std::make_unique<WindowMirror>();
    auto object = window.shared_from_this();
    mirror->alive = object;
    mirror->window = &window;
    mirror->gtkWindow = gtk_window_new();
    g_object_ref_sink(mirror->gtkWindow);
    gtk_widget_add_css_class(mirror->gtkWindow, "kit-window");
    setKitWindow(mirror->gtkWindow, object);
    g_signal_connect(mirror->gtkWindow, "close-request", G_CALLBACK(onCloseRequest), nullptr);
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_window_set_child(GTK_WINDOW(mirror->gtkWindow), column);
    return mirror;
}

void GtkBackendImpl::refresh()
{
    // A handler's kit call may run a nested loop, whose passes refresh too; one at a time is enough.
    if (m_refreshing)
        return;
    m_refreshing = true;
    // What the back end sets is no person's doing: the handlers leave it alone.
    SyncScope sync;
    auto& application = Application::shared();
    // The kit's frames are mirrored by the pages themselves; GTK mirrors what is inside each control
    // (a check box's box after its title, a popup's arrow on the left).
    GtkTextDirection direction = application.layoutDirection() == LayoutDirection::RightToLeft ? GTK_TEXT_DIR_RTL : GTK_TEXT_DIR_LTR;
    if (gtk_widget_get_default_direction() != direction) {
        gtk_widget_set_default_direction(direction);
        noteWidgetChange();
    }
    std::vector<std::unique_ptr<WindowMirror>> kept;
    for (const auto& window : application.windows()) {
        if (window->isClosed())
            continue;
        std::unique_ptr<WindowMirror> mirror;
        for (auto& existing : m_mirrors)
            if (existing && existing->window == window.get() && !existing->alive.expired())
                mirror = std::move(existing);
        if (!mirror)
            mirror = makeMirror(*window);
        kept.push_back(std::move(mirror));
    }
    // Mirrors of windows that went are dropped after the others took their places.
    m_mirrors.swap(kept);
    kept.clear();
    m_presented = false;
    for (auto& mirror : m_mirrors)
        syncWindow(*mirror);
    syncAlert();
    if (m_presented)
        restack();
    m_refreshing = false;
}

// The views the kit draws of a node and below it are drawn again at the next paint.
void invalidateDrawings(Node& node)
{
    if (node.kind == WidgetKind::Canvas && node.canvas)
        kitCanvasInvalidate(node.canvas);
    for (auto& child : node.children)
        invalidateDrawings(*child);
}

// A person (or the window manager) gave the window's content another size than the kit's: the kit's
// window is resized as by the person, within its limits, on the next pass of the loop.
void resizedByPerson(const std::weak_ptr<UIObject>& weak, int width, int height)
{
    auto window = std::dynamic_pointer_cast<Window>(weak.lock());
    auto* mirror = window && window->style().resizable && g_backend ? g_backend->mirrorOf(*window) : nullptr;
    if (!mirror)
        return;
    std::pair size { width, height };
    if (mirror->pendingSize) {
        if (*mirror->pendingSize == size)
            mirror->pendingSize.reset();
        return;
    }
    if (mirror->resizedTo == size)
        return;
    mirror->resizedTo = size;
    RunLoop::main().post([weak, width, height] {
        if (auto window = std::dynamic_pointer_cast<Window>(weak.lock()))
            (void)UserEvents::resize(*window, { double(width), double(height) });
    });
}

// How a window opened over another is placed: centred on it, or (a panel the kit put beside a view of
// its parent) where the kit's frames say, measured from the parent's top left.
enum class Placement { Centred, AsTheKitHasIt };

Placement placementFor(const Window& window, const Window& parent)
{
    if (window.isSheet() || Application::shared().modalWindow() == &window)
        return Placement::Centred;
    return window.frame().intersects(parent.frame()) ? Placement::AsTheKitHasIt : Placement::Centred;
}

// The X display and window of a GTK window; none off X or before it is realised.
std::optional<std::pair<Display*, ::Window>> xWindowOf(GtkWidget* gtkWindow)
{
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(gtkWindow));
    if (!surface || !GDK_IS_X11_SURFACE(surface))
        return std::nullopt;
    return std::pair { gdk_x11_display_get_xdisplay(gdk_surface_get_display(surface)), gdk_x11_surface_get_xid(surface) };
}

// Where the parent's content lies on the screen: its window's origin and the content's place in it.
std::optional<std::pair<int, int>> contentOrigin(WindowMirror& parent)
{
    auto over = xWindowOf(parent.gtkWindow);
    if (!over || !parent.root)
        return std::nullopt;
    auto [display, parentWindow] = *over;
    int x = 0, y = 0;
    ::Window ignored;
    XTranslateCoordinates(display, parentWindow, DefaultRootWindow(display), 0, 0, &x, &y, &ignored);
    graphene_point_t origin = GRAPHENE_POINT_INIT(0, 0), inWindow;
    if (gtk_widget_compute_point(parent.root->widget, parent.gtkWindow, &origin, &inWindow)) {
        double offsetX = 0, offsetY = 0;
        gtk_native_get_surface_transform(GTK_NATIVE(parent.gtkWindow), &offsetX, &offsetY);
        x += int(std::lround(inWindow.x + offsetX));
        y += int(std::lround(inWindow.y + offsetY));
    }
    return std::pair { x, y };
}

// Places a window that is about to be shown over its parent on the screen, its size `width` by
// `height`: centred on the parent's window (its menu bar included, as a window manager centres one
// window on another), or at `offset` from the parent's content's top left. Without a window manager
// nobody else would (it would open at the screen's corner, perhaps under its parent); with one, the
// manager may place it itself, and the window is transient for its parent in any case.
void moveOver(GtkWidget* gtkWindow, WindowMirror& parent, int width, int height, std::optional<std::pair<int, int>> offset = {})
{
    gtk_widget_realize(gtkWindow);
    auto child = xWindowOf(gtkWindow);
    auto over = xWindowOf(parent.gtkWindow);
    if (!child || !over)
        return;
    auto [display, parentWindow] = *over;
    int x = 0, y = 0;
    if (offset) {
        auto origin = contentOrigin(parent);
        if (!origin)
            return;
        x = origin->first + offset->first;
        y = origin->second + offset->second;
    } else {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, parentWindow, &attributes))
            return;
        ::Window ignored;
        XTranslateCoordinates(display, parentWindow, DefaultRootWindow(display), 0, 0, &x, &y, &ignored);
        x += (attributes.width - width) / 2;
        y += (attributes.height - height) / 2;
    }
    XMoveWindow(child->first, child->second, std::max(x, 0), std::max(y, 0));
}

// The size GTK gives the window of itself: its content's natural size, any frame GTK draws included.
std::pair<int, int> naturalSize(GtkWidget* gtkWindow)
{
    int least = 0, width = 0, height = 0;
    gtk_widget_measure(gtkWindow, GTK_ORIENTATION_HORIZONTAL, -1, &least, &width, nullptr, nullptr);
    gtk_widget_measure(gtkWindow, GTK_ORIENTATION_VERTICAL, width, &least, &height, nullptr, nullptr);
    return { width, height };
}

// Brings the window on the screen. A window a person cannot resize tells a window manager so before it
// is mapped: GTK sets its size limits only once it has laid the mapped window out, and a manager frames
// a window as it finds it when mapped (an alert and a sheet got a resize handle below them).
void present(GtkWidget* gtkWindow)
{
    if (!gtk_window_get_resizable(GTK_WINDOW(gtkWindow)) && !gtk_widget_get_mapped(gtkWindow)) {
        gtk_widget_realize(gtkWindow);
        if (auto x = xWindowOf(gtkWindow)) {
            auto [width, height] = naturalSize(gtkWindow);
            XSizeHints* hints = XAllocSizeHints();
            hints->flags = PMinSize | PMaxSize;
            hints->min_width = hints->max_width = width;
            hints->min_height = hints->max_height = height;
            XSetWMNormalHints(x->first, x->second, hints);
            XFree(hints);
        }
    }
    gtk_window_present(GTK_WINDOW(gtkWindow));
}

void placeOver(WindowMirror& mirror, WindowMirror& parent, Placement placement)
{
    Rect own = mirror.window->frame();
    Rect behind = parent.window->frame();
    std::optional<std::pair<int, int>> offset;
    if (placement == Placement::AsTheKitHasIt)
        offset = std::pair { int(std::lround(own.x - behind.x)), int(std::lround(behind.maxY() - own.maxY())) };
    moveOver(mirror.gtkWindow, parent, int(std::lround(own.width)), int(std::lround(own.height)), offset);
}

// Keeps every window the kit has in front also in front on the screen, and so each window opened over
// another above it, whoever mapped or raised a window last.
void GtkBackendImpl::restack()
{
    for (auto it = m_mirrors.rbegin(); it != m_mirrors.rend(); ++it) {
        auto& mirror = **it;
        if (!gtk_widget_get_mapped(mirror.gtkWindow) || mirror.parent.expired())
            continue;
        if (auto x = xWindowOf(mirror.gtkWindow))
            XRaiseWindow(x->first, x->second);
    }
    if (m_alertWindow && gtk_widget_get_mapped(m_alertWindow))
        if (auto x = xWindowOf(m_alertWindow))
            XRaiseWindow(x->first, x->second);
}

WindowMirror* GtkBackendImpl::parentFor(const WindowMirror& mirror)
{
    const Window& window = *mirror.window;
    if (window.isSheet())
        return window.sheetParent() ? mirrorOf(*window.sheetParent()) : nullptr;
    if (Application::shared().modalWindow() != &window && window.level() <= WindowLevel::Normal)
        return nullptr;
    // The window right behind it, as the kit orders them front to back.
    bool behind = false;
    for (const auto& other : Application::shared().windows()) {
        if (other.get() == &window) {
            behind = true;
            continue;
        }
        if (!behind || !other->isVisible() || other->isMiniaturized())
            continue;
        if (auto* candidate = mirrorOf(*other); candidate && gtk_widget_get_mapped(candidate->gtkWindow))
            return candidate;
    }
    return nullptr;
}

void GtkBackendImpl::followKitSize(WindowMirror& mirror, int width, int height)
{
    if (mirror.kitWidth == width && mirror.kitHeight == height)
        return;
    mirror.kitWidth = width;
    mirror.kitHeight = height;
    if (!mirror.window->style().resizable || !gtk_widget_get_mapped(mirror.gtkWindow) || !mirror.root)
        return;
    // The program resized its window: the screen follows, and until GTK has laid the content out at
    // the new size, other sizes are GTK catching up.
    GtkWidget* canvas = mirror.root->canvas;
    if (gtk_widget_get_width(canvas) == width && gtk_widget_get_height(canvas) == height)
        return;
    mirror.pendingSize = std::pair { width, height };
    int menu = 0, natural = 0;
    if (mirror.menuBar)
        gtk_widget_measure(mirror.menuBar, GTK_ORIENTATION_VERTICAL, width, &menu, &natural, nullptr, nullptr);
    gtk_window_set_default_size(GTK_WINDOW(mirror.gtkWindow), width, height + natural);
}

void GtkBackendImpl::syncWindow(WindowMirror& mirror)
{
    Window& window = *mirror.window;
    GtkWindow* gtkWindow = GTK_WINDOW(mirror.gtkWindow);
    GtkWidget* column = gtk_window_get_child(gtkWindow);
    if (auto title = window.shownTitle(); title != (gtk_window_get_title(gtkWindow) ? gtk_window_get_title(gtkWindow) : ""))
        gtk_window_set_title(gtkWindow, title.c_str());
    gtk_window_set_resizable(gtkWindow, window.style().resizable);
    gtk_window_set_deletable(gtkWindow, window.style().closable);
    gtk_window_set_decorated(gtkWindow, window.style().titled || window.isSheet());
    if (window.isSheet()) {
        if (!gtk_window_get_modal(gtkWindow))
            gtk_window_set_modal(gtkWindow, TRUE);
    } else {
        syncMenu(mirror);
    }

    auto& content = window.contentView();
    if (!content) {
        mirror.root.reset();
    } else if (!mirror.root || mirror.root->view != content.get() || mirror.root->alive.expired()) {
        mirror.root.reset();
        auto node = std::make_unique<Node>();
        node->view = content.get();
        node->alive = content;
        node->kind = widgetKindFor(*content);
        if (node->kind != WidgetKind::Canvas && node->kind != WidgetKind::Box)
            node->kind = WidgetKind::Canvas;
        buildWidget(*node, window);
        // The content takes all the room the window has, which a person may have made larger.
        gtk_widget_set_vexpand(node->widget, TRUE);
        gtk_box_append(GTK_BOX(column), node->widget);
        // A press on a view the kit draws, and the drag that follows, go to the kit's window.
        GtkGesture* drag = gtk_gesture_drag_new();
        gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(drag), GTK_PHASE_BUBBLE);
        g_signal_connect(drag, "drag-begin", G_CALLBACK(onRootDragBegin), nullptr);
        g_signal_connect(drag, "drag-update", G_CALLBACK(onRootDragUpdate), nullptr);
        g_signal_connect(drag, "drag-end", G_CALLBACK(onRootDragEnd), nullptr);
        g_signal_connect(drag, "cancel", G_CALLBACK(onRootDragCancel), nullptr);
        gtk_widget_add_controller(node->widget, GTK_EVENT_CONTROLLER(drag));
        GtkEventController* motion = gtk_event_controller_motion_new();
        g_signal_connect(motion, "motion", G_CALLBACK(onRootMotion), nullptr);
        gtk_widget_add_controller(node->widget, motion);
        std::weak_ptr<UIObject> weak = window.shared_from_this();
        kitCanvasOnResized(node->canvas, [weak](int width, int height) { resizedByPerson(weak, width, height); });
        mirror.root = std::move(node);
    }
    if (mirror.root) {
        PixelFrame size = pixelFrame(window.frame(), window.frame().height);
        kitCanvasSetSize(mirror.root->canvas, size.width, size.height);
        // A resizable window's content may be made as small as the kit's limits allow.
        if (window.style().resizable) {
            Size least = window.sizeWithinLimits({ 0, 0 });
            kitCanvasSetMinimumSize(mirror.root->canvas, int(std::lround(least.width)), int(std::lround(least.height)));
        } else {
            kitCanvasSetMinimumSize(mirror.root->canvas, -1, -1);
        }
        followKitSize(mirror, size.width, size.height);
        auto changes = widgetChanges();
        syncNode(*mirror.root, window);
        // What a view draws may follow any change of the window's controls, asked for or not.
        if (widgetChanges() != changes)
            invalidateDrawings(*mirror.root);
    }

    bool shown = window.isVisible() && !window.isMiniaturized();
    bool mapped = gtk_widget_get_visible(mirror.gtkWindow);
    if (shown && !mapped) {
        if (!mirror.placed) {
            if (auto* parent = parentFor(mirror)) {
                mirror.parent = parent->window->shared_from_this();
                if (gtk_window_get_transient_for(gtkWindow) != GTK_WINDOW(parent->gtkWindow))
                    gtk_window_set_transient_for(gtkWindow, GTK_WINDOW(parent->gtkWindow));
                gtk_widget_add_css_class(mirror.gtkWindow, "kit-over");
                placeOver(mirror, *parent, placementFor(window, *parent->window));
            }
            mirror.placed = true;
        }
        present(mirror.gtkWindow);
        m_presented = true;
        noteWidgetChange();
    } else if (!shown && mapped) {
        // Shown again later, it opens over whatever window it then opens over.
        mirror.placed = false;
        gtk_widget_set_visible(mirror.gtkWindow, FALSE);
        noteWidgetChange();
    }
    watchPaints(mirror);
    // Every change is followed by a paint, also one GTK would not redraw for, so readers know when the
    // screen caught up.
    if (mirror.frameClock && mirror.changesAtPaint != widgetChanges())
        gdk_frame_clock_request_phase(mirror.frameClock, GDK_FRAME_CLOCK_PHASE_PAINT);
    gtk_widget_set_opacity(mirror.gtkWindow, window.alphaValue());
}

void onAfterPaint(GdkFrameClock*, gpointer data)
{
    static_cast<WindowMirror*>(data)->changesAtPaint = widgetChanges();
}

// The window's surface exists once it is shown; its frame clock tells when a layout was painted.
void watchPaints(WindowMirror& mirror)
{
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(mirror.gtkWindow));
    GdkFrameClock* clock = surface ? gdk_surface_get_frame_clock(surface) : nullptr;
    if (clock == mirror.frameClock)
        return;
    if (mirror.frameClock) {
        g_signal_handler_disconnect(mirror.frameClock, mirror.paintHandler);
        g_object_unref(mirror.frameClock);
    }
    mirror.frameClock = clock ? GDK_FRAME_CLOCK(g_object_ref(clock)) : nullptr;
    mirror.paintHandler = clock ? g_signal_connect(clock, "after-paint", G_CALLBACK(onAfterPaint), &mirror) : 0;
    mirror.changesAtPaint = static_cast<std::uint64_t>(-1);
}

bool isDrawn(const WindowMirror& mirror)
{
    return gtk_widget_get_mapped(mirror.gtkWindow) && mirror.changesAtPaint == widgetChanges();
}

void GtkBackendImpl::syncNode(Node& node, Window& window)
{
    View& view = *node.view;
    std::string signature = kitSignature(view);
    if (signature != node.signature)
        updateWidget(node, signature);
    else if (node.kind == WidgetKind::Canvas)
        kitCanvasFollowRequests(node.canvas, view.displayRequests());
    node.displayRequests = view.displayRequests();

    double height = view.frame().height;
    if (node.canvas) {
        PixelFrame own = pixelFrame(view.frame(), height);
        kitCanvasSetSize(node.canvas, own.width, own.height);
    }
    auto children = shownChildren(view);
    std::vector<std::unique_ptr<Node>> next;
    next.reserve(children.size());
    for (const auto& child : children) {
        WidgetKind kind = widgetKindFor(*child);
        std::unique_ptr<Node> found;
        for (auto& old : node.children)
            if (old && old->view == child.get() && old->alive.lock() == child && old->kind == kind)
                found = std::move(old);
        if (!found) {
            found = std::make_unique<Node>();
            found->view = child.get();
            found->alive = child;
            found->kind = kind;
            buildWidget(*found, window);
        }
        next.push_back(std::move(found));
    }
    node.children.swap(next);
    next.clear();

    GtkWidget* previous = nullptr;
    std::map<std::string, GtkWidget*> radioGroups;
    for (auto& child : node.children) {
        GtkWidget* widget = child->widget;
        View& childView = *child->view;
        // Radio buttons of one group among siblings look and move as one group on the screen too.
        if (child->kind == WidgetKind::Radio) {
            auto [first, added] = radioGroups.emplace(static_cast<Button&>(childView).radioGroup(), widget);
            if (!added && !g_object_get_data(G_OBJECT(widget), "kit-grouped")) {
                SyncScope sync;
                gtk_check_button_set_group(GTK_CHECK_BUTTON(widget), GTK_CHECK_BUTTON(first->second));
                g_object_set_data(G_OBJECT(widget), "kit-grouped", widget);
                updateWidget(*child, child->signature);
            }
        }
        switch (node.kind) {
        case WidgetKind::TabView:
            if (!gtk_widget_get_parent(widget))
                gtk_stack_add_child(GTK_STACK(node.part), widget);
            break;
        case WidgetKind::ScrollView:
            if (!gtk_widget_get_parent(widget)) {
                // The document keeps its own size, from the top left, however large the scroll view.
                gtk_widget_set_halign(widget, GTK_ALIGN_START);
                gtk_widget_set_valign(widget, GTK_ALIGN_START);
                gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(node.widget), widget);
            }
            // At least the kit's size: a table's own widgets would shrink it to what its rows need.
            gtk_widget_set_size_request(widget, int(std::lround(childView.frame().width)), int(std::lround(childView.frame().height)));
            break;
        default:
            if (gtk_widget_get_parent(widget) != node.canvas)
                gtk_widget_insert_after(widget, node.canvas, previous);
            else if (gtk_widget_get_prev_sibling(widget) != previous)
                gtk_widget_insert_after(widget, node.canvas, previous);
            kitCanvasPlace(widget, pixelFrame(childView.frame(), height));
            previous = widget;
            break;
        }
        if (gtk_widget_get_visible(widget) == childView.isHidden()) {
            gtk_widget_set_visible(widget, !childView.isHidden());
            noteWidgetChange();
        }
        syncNode(*child, window);
    }
    if (node.kind == WidgetKind::TabView) {
        PixelFrame own = pixelFrame(view.frame(), height);
        kitCanvasPlace(node.part, { 0, 0, own.width, own.height });
        if (auto* switcher = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(node.widget), "kit-tab-switcher")))
            kitCanvasPlace(switcher, { 0, 0, own.width, 24 });
        // Pages added after the selection changed are shown as the kit selects.
        auto* item = static_cast<TabView&>(view).selectedItem();
        for (const auto& child : node.children)
            if (item && child->view == item->view().get() && gtk_stack_get_visible_child(GTK_STACK(node.part)) != child->widget) {
                gtk_stack_set_visible_child(GTK_STACK(node.part), child->widget);
                noteWidgetChange();
            }
    }
    if (node.kind == WidgetKind::Box) {
        // The title sits over the top border, above the content.
        gtk_widget_insert_before(node.part, node.canvas, nullptr);
        int titleWidth = 0, natural = 0;
        gtk_widget_measure(node.part, GTK_ORIENTATION_HORIZONTAL, -1, &titleWidth, &natural, nullptr, nullptr);
        kitCanvasPlace(node.part, { 8, 0, std::min(natural, std::max(0, int(std::lround(view.frame().width)) - 16)), 16 });
    }
    if (node.kind == WidgetKind::Web)
        updateWebView(node);
}

// The items behind the actions of the menu bars, by action number.
std::vector<std::weak_ptr<MenuItem>> g_menuItems;

void onMenuAction(GSimpleAction*, GVariant*, gpointer index)
{
    std::size_t number = GPOINTER_TO_SIZE(index);
    if (number >= g_menuItems.size())
        return;
    if (auto item = g_menuItems[number].lock(); item && item->isEnabled() && !item->isHidden())
        item->perform();
}

GMenu* menuModel(const Menu& menu, std::vector<std::weak_ptr<MenuItem>>& items, GSimpleActionGroup* actions)
{
    GMenu* model = g_menu_new();
    GMenu* section = g_menu_new();
    for (const auto& item : menu.items()) {
        if (item->isHidden())
            continue;
        if (item->isSeparator()) {
            g_menu_append_section(model, nullptr, G_MENU_MODEL(section));
            g_object_unref(section);
            section = g_menu_new();
            continue;
        }
        if (item->submenu()) {
            GMenu* sub = menuModel(*item->submenu(), items, actions);
            g_menu_append_submenu(section, item->title().c_str(), G_MENU_MODEL(sub));
            g_object_unref(sub);
            continue;
        }
        std::string name = "item" + std::to_string(items.size());
        GSimpleAction* action = g_simple_action_new(name.c_str(), nullptr);
        g_simple_action_set_enabled(action, item->isEnabled());
        g_signal_connect(action, "activate", G_CALLBACK(onMenuAction), GSIZE_TO_POINTER(items.size()));
        g_action_map_add_action(G_ACTION_MAP(actions), G_ACTION(action));
        g_object_unref(action);
        items.push_back(item);
        g_menu_append(section, item->title().c_str(), ("kit." + name).c_str());
    }
    g_menu_append_section(model, nullptr, G_MENU_MODEL(section));
    g_object_unref(section);
    return model;
}

void GtkBackendImpl::syncMenu(WindowMirror& mirror)
{
    auto& menu = Application::shared().mainMenu();
    std::string signature = menu ? dumpMenu(*menu) : std::string();
    if (signature == mirror.menuSignature)
        return;
    mirror.menuSignature = signature;
    GtkWidget* column = gtk_window_get_child(GTK_WINDOW(mirror.gtkWindow));
    if (mirror.menuBar) {
        gtk_box_remove(GTK_BOX(column), mirror.menuBar);
        mirror.menuBar = nullptr;
    }
    if (!menu)
        return;
    menu->update();
    g_menuItems.clear();
    GSimpleActionGroup* actions = g_simple_action_group_new();
    GMenu* model = menuModel(*menu, g_menuItems, actions);
    mirror.menuBar = gtk_popover_menu_bar_new_from_model(G_MENU_MODEL(model));
    g_object_unref(model);
    gtk_widget_insert_action_group(mirror.gtkWindow, "kit", G_ACTION_GROUP(actions));
    g_object_unref(actions);
    gtk_box_prepend(GTK_BOX(column), mirror.menuBar);
}

void onAlertButton(GtkButton* button, gpointer code)
{
    (void)button;
    Application::shared().answerAlert(GPOINTER_TO_INT(code));
}

void GtkBackendImpl::syncAlert()
{
    Alert* alert = Application::shared().currentAlert();
    // An alert shown as a sheet is a window of its own and mirrored as one.
    if (alert && alert->window())
        alert = nullptr;
    if (alert == m_alert)
        return;
    if (m_alertWindow) {
        gtk_window_destroy(GTK_WINDOW(m_alertWindow));
        m_alertWindow = nullptr;
    }
    m_alert = alert;
    if (!alert)
        return;
    GtkWidget* window = gtk_window_new();
    gtk_widget_add_css_class(window, "kit-window");
    // Its edge shows where it lies over its window, also where no window manager draws a frame.
    gtk_widget_add_css_class(window, "kit-over");
    gtk_window_set_title(GTK_WINDOW(window), Application::shared().titleForDialogs().c_str());
    gtk_window_set_modal(GTK_WINDOW(window), TRUE);
    gtk_window_set_deletable(GTK_WINDOW(window), FALSE);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    // Over the window in front, whose answer it is.
    WindowMirror* parent = nullptr;
    for (const auto& shown : Application::shared().windows())
        if (auto* mirror = shown->isVisible() ? mirrorOf(*shown) : nullptr; !parent && mirror && gtk_widget_get_mapped(mirror->gtkWindow))
            parent = mirror;
    if (parent)
        gtk_window_set_transient_for(GTK_WINDOW(window), GTK_WINDOW(parent->gtkWindow));
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
    gtk_widget_set_margin_start(column, 20);
    gtk_widget_set_margin_end(column, 20);
    gtk_widget_set_margin_top(column, 16);
    gtk_widget_set_margin_bottom(column, 16);
    GtkWidget* message = gtk_label_new(alert->messageText().c_str());
    gtk_widget_add_css_class(message, "heading");
    gtk_label_set_wrap(GTK_LABEL(message), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(message), 50);
    gtk_label_set_xalign(GTK_LABEL(message), 0);
    gtk_box_append(GTK_BOX(column), message);
    if (!alert->informativeText().empty()) {
        GtkWidget* informative = gtk_label_new(alert->informativeText().c_str());
        gtk_label_set_wrap(GTK_LABEL(informative), TRUE);
        gtk_label_set_max_width_chars(GTK_LABEL(informative), 50);
        gtk_label_set_xalign(GTK_LABEL(informative), 0);
        gtk_box_append(GTK_BOX(column), informative);
    }
    GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    gtk_widget_set_halign(buttons, GTK_ALIGN_END);
    auto titles = alert->buttonTitles();
    if (titles.empty())
        titles.push_back("OK");
    // The first button is the default and stands rightmost.
    for (std::size_t i = titles.size(); i-- > 0;) {
        GtkWidget* button = gtk_button_new_with_label(titles[i].c_str());
        g_signal_connect(button, "clicked", G_CALLBACK(onAlertButton), GINT_TO_POINTER(ModalResponse::FirstButton + int(i)));
        if (i == 0)
            gtk_widget_add_css_class(button, "suggested-action");
        gtk_box_append(GTK_BOX(buttons), button);
    }
    gtk_box_append(GTK_BOX(column), buttons);
    gtk_window_set_child(GTK_WINDOW(window), column);
    m_alertWindow = window;
    if (parent) {
        // The window's own size (a measure of the column holds its margins already: adding them again put
        // the alert up and left of the centre).
        auto [width, height] = naturalSize(window);
        moveOver(window, *parent, width, height);
    }
    present(window);
    m_presented = true;
}

// The outline read back from the widgets.

std::string titleOf(GtkWidget* widget)
{
    if (GTK_IS_CHECK_BUTTON(widget)) {
        const char* label = gtk_check_button_get_label(GTK_CHECK_BUTTON(widget));
        return label ? label : "";
    }
    if (GTK_IS_BUTTON(widget)) {
        if (const char* label = gtk_button_get_label(GTK_BUTTON(widget)))
            return label;
        const char* shown = static_cast<const char*>(g_object_get_data(G_OBJECT(widget), "kit-image-title"));
        return shown ? shown : "";
    }
    if (GTK_IS_DROP_DOWN(widget)) {
        auto* item = gtk_drop_down_get_selected_item(GTK_DROP_DOWN(widget));
        return item && GTK_IS_STRING_OBJECT(item) ? gtk_string_object_get_string(GTK_STRING_OBJECT(item)) : "";
    }
    if (GTK_IS_LABEL(widget))
        return gtk_label_get_text(GTK_LABEL(widget));
    if (GTK_IS_EDITABLE(widget))
        return gtk_editable_get_text(GTK_EDITABLE(widget));
    return "";
}

// What a canvas drew of its view, in the outline's words.
std::string describeDrawing(GtkWidget* canvas)
{
    if (!G_TYPE_CHECK_INSTANCE_TYPE(canvas, KIT_TYPE_CANVAS))
        return {};
    CanvasDrawing drawing = kitCanvasDrawing(canvas);
    DrawnContent content;
    content.painted = drawing.painted;
    content.texts = std::move(drawing.texts);
    return describeDrawn(content);
}

void outlineWidget(GtkWidget* widget, GtkWidget* marked, int depth, std::string& out)
{
    if (!gtk_widget_get_visible(widget) || !gtk_widget_get_child_visible(widget))
        return;
    const char* kind = shownKindOf(widget);
    if (!kind) {
        for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
            outlineWidget(child, marked, depth, out);
        return;
    }
    // Border boxes: what the kit's frames are, padding and border of GTK's styles inside them.
    graphene_rect_t bounds, parentBounds;
    if (!gtk_widget_compute_bounds(widget, marked, &bounds))
        graphene_rect_init(&bounds, 0, 0, 0, 0);
    if (!gtk_widget_compute_bounds(marked, marked, &parentBounds))
        graphene_rect_init(&parentBounds, 0, 0, 0, 0);
    int parentHeight = int(std::lround(parentBounds.size.height));
    int x = int(std::lround(bounds.origin.x)), top = int(std::lround(bounds.origin.y));
    int width = int(std::lround(bounds.size.width)), height = int(std::lround(bounds.size.height));
    std::string line(std::size_t(depth) * 2, ' ');
    line += kind;
    line += " frame=(" + std::to_string(x) + ", " + std::to_string(parentHeight - top - height) + ", " + std::to_string(width) + ", "
        + std::to_string(height) + ")";
    std::string_view kindName(kind);
    if (kindName == "Button" || kindName == "PopUpButton")
        line += " title=" + ViewDescription::quoted(titleOf(widget));
    if (kindName == "TextField" && !GTK_IS_PASSWORD_ENTRY(widget))
        line += " title=" + ViewDescription::quoted(titleOf(widget));
    if (GTK_IS_CHECK_BUTTON(widget)) {
        auto* check = GTK_CHECK_BUTTON(widget);
        line += gtk_check_button_get_inconsistent(check) ? " state=mixed" : gtk_check_button_get_active(check) ? " state=on" : " state=off";
    }
    GtkWidget* firstChild = gtk_widget_get_first_child(widget);
    if (kindName == "Box" && firstChild) {
        for (GtkWidget* child = firstChild; child; child = gtk_widget_get_next_sibling(child))
            if (GTK_IS_LABEL(child) && gtk_widget_has_css_class(child, "kit-box-title") && gtk_widget_get_visible(child))
                line += " title=" + ViewDescription::quoted(gtk_label_get_text(GTK_LABEL(child)));
    }
    if (kindName == "TabView") {
        for (GtkWidget* child = firstChild; child; child = gtk_widget_get_next_sibling(child)) {
            if (!GTK_IS_STACK(child))
                continue;
            int index = 0;
            GtkWidget* visible = gtk_stack_get_visible_child(GTK_STACK(child));
            for (GtkWidget* page = gtk_widget_get_first_child(child); page; page = gtk_widget_get_next_sibling(page), ++index)
                if (page == visible)
                    line += " selected=" + std::to_string(index);
        }
    }
    if (kindName == "SegmentedControl") {
        int index = 0, selected = -1;
        for (GtkWidget* child = firstChild; child; child = gtk_widget_get_next_sibling(child), ++index)
            if (selected < 0 && GTK_IS_TOGGLE_BUTTON(child) && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(child)))
                selected = index;
        line += " selected=" + std::to_string(selected);
    }
    if (!gtk_widget_get_sensitive(widget))
        line += " disabled";
    if (kindName == "View")
        line += describeDrawing(widget);
    out += line + "\n";
    // Controls show no kit views inside; the walk goes on only where kit views can be, and into the
    // cells of a matrix.
    if (kindName == "View" || kindName == "Box" || kindName == "TabView" || kindName == "ScrollView" || kindName == "Matrix")
        for (GtkWidget* child = firstChild; child; child = gtk_widget_get_next_sibling(child))
            outlineWidget(child, widget, depth + 1, out);
}

Expected<std::string> GtkBackendImpl::shownOutline(Window& window)
{
    refresh();
    auto* mirror = mirrorOf(window);
    if (!mirror || !mirror->root || !isDrawn(*mirror))
        return backendError(NotShown, "the window \"" + window.title() + "\" is not on the screen as the kit has it yet");
    GtkWidget* root = mirror->root->widget;
    const char* title = gtk_window_get_title(GTK_WINDOW(mirror->gtkWindow));
    std::string out = "Window title=" + ViewDescription::quoted(title ? title : "") + " size=(" + std::to_string(gtk_widget_get_width(root)) + ", "
        + std::to_string(gtk_widget_get_height(root)) + ")\n";
    int width = gtk_widget_get_width(root), height = gtk_widget_get_height(root);
    std::string line = "  View frame=(0, 0, " + std::to_string(width) + ", " + std::to_string(height) + ")";
    if (!gtk_widget_get_sensitive(root))
        line += " disabled";
    line += describeDrawing(root);
    out += line + "\n";
    for (GtkWidget* child = gtk_widget_get_first_child(root); child; child = gtk_widget_get_next_sibling(child))
        outlineWidget(child, root, 2, out);
    return out;
}

Expected<std::vector<std::uint8_t>> GtkBackendImpl::snapshotPNG(Window& window)
{
    refresh();
    auto* mirror = mirrorOf(window);
    if (!mirror || !isDrawn(*mirror))
        return backendError(NotShown, "the window \"" + window.title() + "\" is not on the screen as the kit has it yet");
    GtkWidget* widget = mirror->gtkWindow;
    // A page whose web document is still on its way would be kept without its text.
    if (!webPagesShown(widget))
        return backendError(NotShown, "a web page of the window \"" + window.title() + "\" is still loading");
    int width = gtk_widget_get_width(widget), height = gtk_widget_get_height(widget);
    GskRenderer* renderer = gtk_native_get_renderer(GTK_NATIVE(widget));
    if (width <= 0 || height <= 0 || !renderer)
        return backendError(NotShown, "the window \"" + window.title() + "\" has not been laid out");
    // Drawn afresh from the widgets, not taken from the last paint, which a page that animates
    // (a moving progress bar) keeps dropping.
    GtkSnapshot* snapshot = gtk_snapshot_new();
    GdkRGBA background { 0.965f, 0.961f, 0.957f, 1 };
    graphene_rect_t whole = GRAPHENE_RECT_INIT(0, 0, float(width), float(height));
    gtk_snapshot_append_color(snapshot, &background, &whole);
    if (GtkWidget* child = gtk_window_get_child(GTK_WINDOW(widget)))
        gtk_widget_snapshot_child(widget, child, snapshot);
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    if (!node)
        return backendError(Failed, "the window \"" + window.title() + "\" drew nothing");
    graphene_rect_t viewport = GRAPHENE_RECT_INIT(0, 0, float(width), float(height));
    GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &viewport);
    gsk_render_node_unref(node);
    // A page whose document WebKit has not painted yet would be kept without its text.
    if (!webPagesPainted(widget, texture)) {
        g_object_unref(texture);
        return backendError(NotShown, "a web page of the window \"" + window.title() + "\" is not painted yet");
    }
    GBytes* png = gdk_texture_save_to_png_bytes(texture);
    g_object_unref(texture);
    gsize size = 0;
    auto* data = static_cast<const std::uint8_t*>(g_bytes_get_data(png, &size));
    std::vector<std::uint8_t> out(data, data + size);
    g_bytes_unref(png);
    return out;
}

} // namespace

bool followShownLink(GtkWidget* widget, std::string_view link)
{
    if (GTK_IS_LABEL(widget)) {
        gboolean handled = FALSE;
        std::string uri(link);
        g_signal_emit_by_name(widget, "activate-link", uri.c_str(), &handled);
        return handled;
    }
    return followWebLink(widget, link);
}

namespace {

// The view's widget in the window's mirror.
GtkWidget* widgetOfView(Node& node, const View* view)
{
    if (node.view == view)
        return node.widget;
    for (auto& child : node.children)
        if (GtkWidget* found = widgetOfView(*child, view))
            return found;
    return nullptr;
}

} // namespace

bool startWindowed()
{
    if (Backend::current())
        return Backend::current()->kind() == BackendKind::Windowed;
    // The kit draws every view with cairo: GTK's GL renderer adds nothing, and on an X server whose GL
    // contexts cannot be made current (a virtual one) it ends the program on an X error. A person's own
    // choice of renderer stands.
    ::setenv("GSK_RENDERER", "cairo", 0);
    if (!gtk_init_check()) {
        std::cerr << "the display cannot be opened; running headless\n";
        return false;
    }
    auto backend = std::make_shared<GtkBackendImpl>();
    Backend::install(backend);
    std::weak_ptr<GtkBackendImpl> weak = backend;
    RunLoop::main().setPollSource(std::make_shared<GLibLoopSource>(g_main_context_default(), [weak] {
        if (auto backend = weak.lock())
            backend->refresh();
    }));
    // A person answers the alerts now.
    Application::shared().setAlertResponder([](const Alert&) -> std::optional<int> { return std::nullopt; });
    TextMeasure::setMeasurer(pangoMeasure);
    return true;
}

BackendKind startBackend(const std::vector<std::string>& arguments)
{
    if (chooseBackendKind(arguments, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")) == BackendKind::Headless)
        return BackendKind::Headless;
    return startWindowed() ? BackendKind::Windowed : BackendKind::Headless;
}

Expected<void> keepScreenshot(Window& window, const std::filesystem::path& file, std::chrono::seconds timeout)
{
    if (!g_backend)
        return backendError(Backend::Headless, "no windowed back end runs");
    RunLoop::main().runUntil([&] { return g_backend && g_backend->shownOutline(window).hasValue(); }, timeout);
    if (!g_backend)
        return backendError(Backend::Headless, "no windowed back end runs");
    auto shown = g_backend->shownOutline(window);
    if (!shown)
        return shown.error();
    auto png = g_backend->snapshotPNG(window);
    if (!png)
        return png.error();
    if (auto written = File::writeAtomically(file, std::string(png->begin(), png->end())); !written)
        return backendError(Backend::Failed, "the screenshot cannot be kept at " + file.string() + ": " + written.error().describe());
    return {};
}

void* shownWidget(Window& window, std::string_view identifier)
{
    if (!g_backend)
        return nullptr;
    g_backend->refresh();
    auto* view = window.findView(identifier);
    auto* mirror = g_backend->mirrorOf(window);
    if (!view || !mirror || !mirror->root)
        return nullptr;
    return widgetOfView(*mirror->root, view);
}

void* shownWindow(Window& window)
{
    if (!g_backend)
        return nullptr;
    g_backend->refresh();
    auto* mirror = g_backend->mirrorOf(window);
    return mirror ? mirror->gtkWindow : nullptr;
}

void* shownAlertWindow()
{
    if (!g_backend)
        return nullptr;
    g_backend->refresh();
    return g_backend->alertWindow();
}

void* shownAlertButton(std::string_view title)
{
    if (!g_backend)
        return nullptr;
    g_backend->refresh();
    // Depth first through the alert's widgets for the button.
    std::vector<GtkWidget*> pending;
    if (GtkWidget* window = g_backend->alertWindow())
        pending.push_back(window);
    while (!pending.empty()) {
        GtkWidget* widget = pending.back();
        pending.pop_back();
        if (GTK_IS_BUTTON(widget) && gtk_button_get_label(GTK_BUTTON(widget)) && title == gtk_button_get_label(GTK_BUTTON(widget)))
            return widget;
        for (GtkWidget* child = gtk_widget_get_first_child(widget); child; child = gtk_widget_get_next_sibling(child))
            pending.push_back(child);
    }
    return nullptr;
}

Expected<void> clickShownAlertButton(std::string_view title)
{
    if (!g_backend)
        return backendError(Backend::Headless, "no windowed back end runs");
    g_backend->refresh();
    if (!g_backend->alertWindow())
        return backendError(Backend::NotShown, "no alert is shown");
    auto* button = static_cast<GtkWidget*>(shownAlertButton(title));
    if (!button)
        return backendError(Backend::NotShown, "the alert has no button \"" + std::string(title) + "\"");
    g_signal_emit_by_name(button, "clicked");
    return {};
}

Expected<void> activateShownView(Window& window, std::string_view identifier, std::string_view link)
{
    auto* widget = static_cast<GtkWidget*>(shownWidget(window, identifier));
    if (!widget || !gtk_widget_get_mapped(widget))
        return backendError(Backend::NotShown, "\"" + std::string(identifier) + "\" is not on the screen");
    if (!gtk_widget_is_sensitive(widget))
        return backendError(Backend::Failed, "\"" + std::string(identifier) + "\" does not take clicks");
    if (!link.empty())
        return followShownLink(widget, link) ? Expected<void>() : backendError(Backend::Failed, "no link \"" + std::string(link) + "\"");
    if (GTK_IS_CHECK_BUTTON(widget)) {
        // What a click does to a check box: its active state flips, and GTK tells the toggle.
        gtk_check_button_set_active(GTK_CHECK_BUTTON(widget), !gtk_check_button_get_active(GTK_CHECK_BUTTON(widget)));
        return {};
    }
    // A click on a push button: GTK's own "clicked" signal, as its click gesture sends it.
    if (GTK_IS_BUTTON(widget)) {
        g_signal_emit_by_name(widget, "clicked");
        return {};
    }
    if (!gtk_widget_activate(widget))
        return backendError(Backend::Failed, "\"" + std::string(identifier) + "\" cannot be activated");
    return {};
}

} // namespace platform::ui::gtk
