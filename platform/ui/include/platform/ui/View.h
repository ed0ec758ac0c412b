// The base of every view: a frame in points in its superview's coordinates (origin at the lower left),
// a hidden flag, subviews, an identifier and a tag.
//
// Views live on the main thread. A view holds its subviews; the superview and the window are plain back
// links, cleared when the view is removed. setNeedsDisplay() only counts the requests, so tests can see
// that a view asked to be redrawn; cacheDisplay() draws the view and its subviews into a bitmap.
#pragma once

#include <platform/ui/Geometry.h>
#include <platform/ui/MouseEvent.h>
#include <platform/ui/UIObject.h>
#include <platform/ui/ViewDescription.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

// The pointer shape over a view (cursor rectangles of the whole view).
enum class Cursor { Arrow, PointingHand, IBeam };

// What a view drew into a bitmap of its bounds: whether it painted any pixel, and the texts it drew.
struct DrawnContent {
    std::shared_ptr<class BitmapImageRep> representation;
    bool painted = false;
    std::vector<std::string> texts;
};

class View : public UIObject {
public:
    View() = default;
    explicit View(Rect frame) : m_frame(frame) { }
    ~View() override;

    Rect frame() const { return m_frame; }
    virtual void setFrame(Rect frame);
    // The frame, leaving the subviews where they are: for a holder that gets its first size after its
    // subviews were placed in it (a tab item's page read from a layout).
    void setFrameLeavingSubviews(Rect frame);
    void setFrameOrigin(Point origin) { setFrame({ origin.x, origin.y, m_frame.width, m_frame.height }); }
    void setFrameSize(Size size) { setFrame({ m_frame.x, m_frame.y, size.width, size.height }); }
    // Called after the frame's size changed, however it was changed (a move alone calls nothing): what
    // places the view by its size, a dialog keeping a pane at the top of its area, follows it. One
    // handler a view; none by default.
    void setSizeChangedHandler(std::function<void(View&)> handler) { m_sizeChanged = std::move(handler); }
    // The frame moved to the origin.
    Rect bounds() const { return { 0, 0, m_frame.width, m_frame.height }; }

    // Which parts of the frame follow a change of the superview's size: the margins and the size that are
    // flexible share the change equally. With none (the default) the frame stays as it is.
    enum AutoresizingMask : std::uint32_t {
        FlexibleMinXMargin = 1,
        FlexibleWidth = 2,
        FlexibleMaxXMargin = 4,
        FlexibleMinYMargin = 8,
        FlexibleHeight = 16,
        FlexibleMaxYMargin = 32,
    };
    std::uint32_t autoresizingMask() const { return m_autoresizingMask; }
    // Where a frame with that mask goes when its superview's size changes from one size to another.
    static Rect autoresizedFrame(Rect frame, std::uint32_t mask, Size from, Size to);
    void setAutoresizingMask(std::uint32_t mask) { m_autoresizingMask = mask & 63; }

    bool isHidden() const { return m_hidden; }
    virtual void setHidden(bool hidden);
    // Hidden itself or inside a hidden view.
    bool isHiddenOrHasHiddenAncestor() const;

    std::int64_t tag() const { return m_tag; }
    void setTag(std::int64_t tag) { m_tag = tag; }
    const std::string& toolTip() const { return m_toolTip; }
    void setToolTip(std::string toolTip) { m_toolTip = std::move(toolTip); }

    const std::vector<std::shared_ptr<View>>& subviews() const { return m_subviews; }
    // Adds the view last, then tells didAddSubview().
    void addSubview(std::shared_ptr<View> view);
    // Called on this view once `subview` was added to it (and has joined its window).
    virtual void didAddSubview(View& /*subview*/) { }
    // Removes the view from its superview (a no-op without one).
    void removeFromSuperview();
    void removeAllSubviews();
    View* superview() const { return m_superview; }
    Window* window() const { return m_window; }
    // The views that belong to this one in a layout and a dump: the subviews, for a tab view the views of
    // every tab item.
    virtual std::vector<std::shared_ptr<View>> childViews() const { return m_subviews; }

    // Depth first, this view included; nullptr when none.
    View* findViewWithTag(std::int64_t tag);
    View* findView(std::string_view identifier);
    template <class T>
    T* findView(std::string_view identifier)
    {
        return dynamic_cast<T*>(findView(identifier));
    }

    // The point (in the superview's coordinates) in window coordinates, and back.
    Point convertToWindow(Point pointInSuperview) const;
    Point convertFromWindow(Point pointInWindow) const;
    // The point in window coordinates in this view's own bounds.
    Point convertFromWindowToBounds(Point pointInWindow) const;
    // The frame in window coordinates.
    Rect frameInWindow() const;

    void setNeedsDisplay(bool needs = true);
    bool needsDisplay() const { return m_needsDisplay; }
    // Redraw requests so far; display() clears needsDisplay.
    std::size_t displayRequests() const { return m_displayRequests; }
    void display() { m_needsDisplay = false; }

    // Draws the view's own content into the current graphics context, in its bounds' coordinates;
    // nothing by default.
    virtual void drawRect(Rect dirtyRect);
    // A transparent bitmap of the bounds' size, for cacheDisplay().
    std::shared_ptr<class BitmapImageRep> bitmapImageRepForCachingDisplay() const;
    // Draws the view and its shown subviews, back to front, each clipped to its bounds, into the bitmap.
    void cacheDisplay(const std::shared_ptr<class BitmapImageRep>& representation);
    // Draws the view's own drawRect() alone into a fresh bitmap of its bounds (with `withSubviews`, its
    // shown subviews over it as cacheDisplay() does): what a windowed back end shows under the widgets
    // of the subviews, and what an outline says the view drew. Nothing painted for an empty view.
    DrawnContent drawContent(bool withSubviews = false);

    // The deepest shown view at `point` (in the superview's coordinates), nullptr outside.
    virtual View* hitTest(Point point);
    // Mouse events with the point in this view's coordinates. A control turns a mouse-down into a click.
    virtual void mouseDown(Point point);
    // The window's mouse-down with its event; a view that tracks a drag takes the following events from
    // its window (Window::nextEventMatchingMask) before it returns. By default mouseDown(Point).
    virtual void mouseDownWithEvent(const MouseEvent& event);
    // Sent by Window::mouseMoved() to views that track the mouse.
    virtual void mouseEntered() { }
    virtual void mouseExited() { }
    // A tracking rectangle over the view's bounds: its owner hears the mouse enter (true) and leave
    // (false), after the view's own handlers. The answer is its tag, never 0.
    using TrackingOwner = std::function<void(bool entered)>;
    std::int64_t addTrackingRect(TrackingOwner owner);
    void removeTrackingRect(std::int64_t tag);
    // Where the mouse was last moved, in screen coordinates (the windows' mouseMovedTo sets it).
    static Point mouseLocation();
    static void setMouseLocation(Point point);
    // What the window does when the mouse enters or leaves: the view's handler, then the owners.
    void trackMouse(bool entered);
    bool tracksMouse() const { return m_tracksMouse || !m_trackingOwners.empty(); }
    void setTracksMouse(bool tracks) { m_tracksMouse = tracks; }
    Cursor cursor() const { return m_cursor; }
    void setCursor(Cursor cursor) { m_cursor = cursor; }

    virtual bool acceptsFirstResponder() const { return false; }
    // Asks the window to make this view its first responder.
    bool becomeFirstResponder();

    // Called when the view enters or leaves a window.
    virtual void viewDidMoveToWindow() { }

    // Adds this object's state to a dump; overrides call the base first.
    virtual void describe(ViewDescription& out) const;

    bool addLayoutChild(const std::shared_ptr<UIObject>& child) override;

protected:
    std::string_view kitClassName() const override { return "View"; }

private:
    friend class Window;
    void setWindow(Window* window);

    Rect m_frame;
    std::uint32_t m_autoresizingMask = 0;
    std::function<void(View&)> m_sizeChanged;
    bool m_hidden = false;
    bool m_needsDisplay = false;
    bool m_tracksMouse = false;
    Cursor m_cursor = Cursor::Arrow;
    std::size_t m_displayRequests = 0;
    std::int64_t m_tag = 0;
    std::string m_toolTip;
    std::vector<std::shared_ptr<View>> m_subviews;
    std::vector<std::pair<std::int64_t, TrackingOwner>> m_trackingOwners;
    std::int64_t m_nextTrackingTag = 1;
    View* m_superview = nullptr;
    Window* m_window = nullptr;
};

} // namespace platform::ui
