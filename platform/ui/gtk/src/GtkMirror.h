// The mirror of the kit's objects in GTK widgets: one node per shown view, one mirror per window.
//
// Nodes are rebuilt from the kit on every refresh: a node whose view went is dropped with its widget,
// a view without a node gets one, and each node's widget takes the view's state when what the kit says
// about it changed. Signal handlers find their kit object through a weak reference kept on the widget,
// never through a node, since a handler's kit call may change the tree and drop the node.
#pragma once

#include <platform/ui/Backend.h>
#include <platform/ui/View.h>
#include <platform/ui/Window.h>

#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace platform::ui::gtk {

// What a node's widget is built as; a change (a label that becomes editable) builds a new widget.
enum class WidgetKind {
    Canvas, Box, TabView, ScrollView, PushButton, CheckBox, Radio, PopUp, Label, Entry, SecureEntry, SearchEntry,
    Image, ProgressBar, Spinner, Slider, Stepper, Segmented, TextView, Table, Web, Matrix
};

struct Node {
    View* view = nullptr;
    std::weak_ptr<UIObject> alive;
    WidgetKind kind = WidgetKind::Canvas;
    // The widget placed in the parent, and where the children's widgets go (a canvas, or null).
    GtkWidget* widget = nullptr;
    GtkWidget* canvas = nullptr;
    // Kind-specific parts (the label of a box, the stack of a tab view, the text view of a text view ...).
    GtkWidget* part = nullptr;
    // What the widget was last brought to, so an unchanged view costs no GTK call.
    std::string signature;
    std::size_t displayRequests = 0;
    std::vector<std::unique_ptr<Node>> children;

    ~Node();
};

struct WindowMirror {
    std::weak_ptr<UIObject> alive;
    Window* window = nullptr;
    GtkWidget* gtkWindow = nullptr;
    GtkWidget* menuBar = nullptr;
    std::string menuSignature;
    std::unique_ptr<Node> root;
    std::string signature;
    // The count of widget changes when GTK last painted the window after laying it out; what is read
    // back from the widgets holds once no change came after it.
    std::uint64_t changesAtPaint = static_cast<std::uint64_t>(-1);
    gulong paintHandler = 0;
    GdkFrameClock* frameClock = nullptr;
    // The window this one opened over (a sheet's window, the window behind a modal dialog or panel),
    // chosen when it is first shown; it stays above it and is placed on it.
    std::weak_ptr<UIObject> parent;
    bool placed = false;
    // The content size the kit last gave the window, and one GTK has not laid out yet: until it has,
    // a different size is GTK catching up, not a person resizing.
    int kitWidth = -1;
    int kitHeight = -1;
    std::optional<std::pair<int, int>> pendingSize;
    std::optional<std::pair<int, int>> resizedTo;

    ~WindowMirror();
};

// Counts every change the back end makes to widgets (state, places, sizes, the tree).
std::uint64_t widgetChanges();
void noteWidgetChange();

// The kind of widget a view needs now.
WidgetKind widgetKindFor(const View& view);
// A new widget of `node.kind` for `node.view`, with its signal handlers.
void buildWidget(Node& node, Window& window);
// Brings the widget in line with the view; `signature` is the kit's state it is brought to.
void updateWidget(Node& node, const std::string& signature);
// What the kit says about the view that the widget shows (a change of it means an update).
std::string kitSignature(const View& view);
// Views whose widgets are placed by the node (children of its canvas, pages, the document).
std::vector<std::shared_ptr<View>> shownChildren(const View& view);

// The kit object behind a widget (handlers); null when it went.
std::shared_ptr<UIObject> kitObjectOf(GtkWidget* widget);
void setKitObject(GtkWidget* widget, const std::shared_ptr<UIObject>& object);
// The kit window the widget belongs to (its GTK window's mirror), null when it went.
std::shared_ptr<UIObject> kitWindowOf(GtkWidget* widget);
void setKitWindow(GtkWidget* gtkWindow, const std::shared_ptr<UIObject>& window);
// True while the back end sets widget state, so handlers ignore the signals that it causes.
bool isSyncing();
class SyncScope {
public:
    SyncScope();
    ~SyncScope();
};
// The web view's widget: built over WebKit, brought to the kit's document, its links followed (tests).
void attachWebView(Node& node);
void updateWebView(Node& node);
bool followWebLink(GtkWidget* widget, std::string_view link);
// Whether every web view shown under `root` shows the document its kit view has loaded.
bool webPagesShown(GtkWidget* root);
// Whether every web view shown under `window` with a document is painted in `texture`, a picture of the
// window: its area holds more than one colour (WebKit may report a page shown before its picture came).
bool webPagesPainted(GtkWidget* window, GdkTexture* texture);
// Follows a link of a label or a web page as a person's click on it would.
bool followShownLink(GtkWidget* widget, std::string_view link);

// The kind name a shown widget stands for, set when it was built ("Button" ...); null for widgets that
// stand for no view.
const char* shownKindOf(GtkWidget* widget);
void setShownKind(GtkWidget* widget, const char* kind);

} // namespace platform::ui::gtk
