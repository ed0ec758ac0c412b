// A window: frame, title, content view, visibility, key and front state, minimised state, level, the
// standard close button, size limits and sheets.
//
// The size limits bound what the user does (UserEvents::resize, only for a resizable style); the
// program's own setFrame and setContentSize are not held to them, so a program may change the limits
// after it has sized the window.
//
// The headless kit has no decorations: the frame is the content rectangle and the content view always
// fills it. Windows enter the application's window list the first time they are ordered in. A sheet
// begins on a window and ends with a return code that goes to the handler given at the beginning; while
// a sheet is attached, the window's own views take no user events (UserEvents refuses them).
#pragma once

#include <platform/ui/Button.h>
#include <platform/ui/UIObject.h>
#include <platform/ui/View.h>

#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

class WindowDelegate {
public:
    virtual ~WindowDelegate() = default;
    virtual bool windowShouldClose(Window&) { return true; }
    virtual void windowWillClose(Window&) { }
    virtual void windowDidBecomeKey(Window&) { }
    virtual void windowDidResignKey(Window&) { }
    virtual void windowDidMiniaturize(Window&) { }
    virtual void windowDidDeminiaturize(Window&) { }
    virtual void windowDidResize(Window&) { }
};

struct WindowStyle {
    bool titled = true;
    bool closable = true;
    bool miniaturizable = true;
    bool resizable = false;
};

enum class WindowLevel : int { Normal = 0, Floating = 3, ModalPanel = 8, Status = 25, PopUpMenu = 101, AbovePopUpMenu = 102 };

class Window : public UIObject {
public:
    using SheetHandler = std::function<void(int returnCode)>;

    using Style = WindowStyle;

    explicit Window(Rect frame = { 0, 0, 480, 360 }, Style style = {});
    ~Window() override;

    Rect frame() const { return m_frame; }
    // `animate` is accepted for the callers' sake; the change is immediate.
    void setFrame(Rect frame, bool display = true, bool animate = false);
    void setFrameOrigin(Point origin) { setFrame({ origin.x, origin.y, m_frame.width, m_frame.height }); }
    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    // The title a person sees, as a window manager needs one: the window's own, else for a sheet that of
    // its window, else the application's name.
    std::string shownTitle() const;
    const Style& style() const { return m_style; }
    // A closable style makes the close button, a style that is not drops it.
    void setStyle(Style style);

    const std::shared_ptr<View>& contentView() const { return m_contentView; }
    // Takes `view` as the content view, sized to the window; none detaches the old one (it keeps its
    // frame) and leaves an empty view in its place.
    void setContentView(std::shared_ptr<View> view);
    // Keeps the origin and resizes the window, and the content view with it.
    void setContentSize(Size size) { setFrame({ m_frame.x, m_frame.y, size.width, size.height }); }

    // The smallest and largest size the user may resize the window to; at first 0 by 0 and no limit.
    // A minimum above the maximum in one direction makes that direction the minimum's.
    Size minSize() const { return m_minSize; }
    Size maxSize() const { return m_maxSize; }
    void setMinSize(Size size) { m_minSize = size; }
    void setMaxSize(Size size) { m_maxSize = size; }
    // `size` held to the limits.
    Size sizeWithinLimits(Size size) const;
    // A panel that works while another window runs a modal session takes the user's events meanwhile.
    bool worksWhenModal() const { return m_worksWhenModal; }
    void setWorksWhenModal(bool works) { m_worksWhenModal = works; }
    // Moves the window so that its centre lies on the centre of `other`'s frame; the size stays.
    void centerOnWindow(const Window& other);

    // The close button of a closable window (nullptr otherwise). Its action starts as performClose();
    // callers may give it another.
    const std::shared_ptr<Button>& closeButton() const { return m_closeButton; }

    bool isVisible() const { return m_visible; }
    bool isKeyWindow() const;
    bool isMiniaturized() const { return m_miniaturized; }
    WindowLevel level() const { return m_level; }
    void setLevel(WindowLevel level) { m_level = level; }
    // Opacity of the whole window, 0 to 1.
    double alphaValue() const { return m_alpha; }
    void setAlphaValue(double alpha) { m_alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha); }
    // A window that ignores the mouse lets clicks through and never takes them.
    bool ignoresMouseEvents() const { return m_ignoresMouseEvents; }
    void setIgnoresMouseEvents(bool ignores) { m_ignoresMouseEvents = ignores; }
    // Places the window so that its top-left corner is at `point` (screen coordinates, origin lower left).
    void setFrameTopLeftPoint(Point point) { setFrameOrigin({ point.x, point.y - m_frame.height }); }

    void makeKeyAndOrderFront();
    void orderFront();
    void orderFrontRegardless() { orderFront(); }
    void orderOut();
    void makeKeyWindow();
    void miniaturize();
    void deminiaturize();
    // Asks the delegate, then closes. False when the window is not closable or the delegate refuses.
    bool performClose();
    // Closes without asking: the delegate hears windowWillClose, the window is ordered out.
    void close();
    bool isClosed() const { return m_closed; }

    // Sheets. beginSheet is refused (false) while another sheet is attached or when `sheet` is this window.
    bool beginSheet(const std::shared_ptr<Window>& sheet, SheetHandler handler = {});
    // Ends `sheet`, which must be the attached one, and calls its handler with `returnCode`.
    bool endSheet(Window& sheet, int returnCode = 0);
    const std::shared_ptr<Window>& attachedSheet() const { return m_attachedSheet; }
    Window* sheetParent() const { return m_sheetParent; }
    bool isSheet() const { return m_sheetParent != nullptr; }

    View* firstResponder() const { return m_firstResponder; }
    bool makeFirstResponder(View* view);

    void setDelegate(std::weak_ptr<WindowDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<WindowDelegate> delegate() const { return m_delegate.lock(); }

    // The content view's descendant with this identifier, nullptr when none.
    View* findView(std::string_view identifier) const;
    template <class T>
    T* findView(std::string_view identifier) const
    {
        return dynamic_cast<T*>(findView(identifier));
    }

    // A mouse-down at a point in window coordinates goes to the view the hit test finds there.
    // False when nothing is hit or a sheet is attached.
    bool mouseDownAt(Point point);
    // A press, drag and release as the user makes them: the events wait in the window's queue and the
    // first, a mouse-down, goes to the view the hit test finds; what that view's tracking loop does not
    // take is dropped once the mouse-down returns. False when the first event is no mouse-down, nothing
    // is hit or a sheet is attached.
    bool sendMouseEvents(std::vector<MouseEvent> events);
    // The next waiting event whose type is in `mask`, taken from the queue; events before it of other
    // types are dropped. None when nothing waits and no person holds the pointer's button: headless, no
    // more input is coming, so a tracking loop ends there instead of waiting for ever.
    std::optional<MouseEvent> nextEventMatchingMask(std::uint64_t mask);
    // Moves the pointer: views that track the mouse hear mouseExited and mouseEntered as it crosses
    // their frames.
    void mouseMovedTo(Point point);
    // A person's pointer as a windowed back end reports it, in window coordinates. The press goes on the
    // next pass of the main run loop to the view the hit test finds, as the first event of
    // sendMouseEvents() does; while the button is held, each drag and the release join the queue that
    // view's tracking loop pulls from, and nextEventMatchingMask() waits on the run loop for them. What
    // no tracking loop takes is dropped. A press while a sheet is attached goes nowhere.
    void pressPointer(Point point);
    void dragPointer(Point point);
    void releasePointer(Point point);
    bool isPointerHeld() const { return m_pointerHeld; }

    // Layout children become subviews of the content view.
    bool addLayoutChild(const std::shared_ptr<UIObject>& child) override;
    void describe(ViewDescription& out) const;

protected:
    std::string_view kitClassName() const override { return "Window"; }

private:
    friend class View;
    void viewWillLeave(View& view);
    void registerWithApplication();

    Rect m_frame;
    Size m_minSize {};
    Size m_maxSize { std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity() };
    Style m_style;
    std::string m_title;
    std::shared_ptr<View> m_contentView;
    std::shared_ptr<Button> m_closeButton;
    bool m_visible = false;
    bool m_miniaturized = false;
    bool m_closed = false;
    bool m_registered = false;
    WindowLevel m_level = WindowLevel::Normal;
    double m_alpha = 1;
    bool m_ignoresMouseEvents = false;
    bool m_worksWhenModal = false;
    std::shared_ptr<Window> m_attachedSheet;
    SheetHandler m_sheetHandler;
    Window* m_sheetParent = nullptr;
    View* m_firstResponder = nullptr;
    View* m_hovered = nullptr;
    std::deque<MouseEvent> m_pendingMouseEvents;
    bool m_pointerHeld = false;
    bool m_tracking = false;
    std::weak_ptr<WindowDelegate> m_delegate;
};

} // namespace platform::ui
