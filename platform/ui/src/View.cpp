// The view tree: frames, hidden state, subviews, hit tests and the back links to superview and window.
#include <platform/ui/View.h>

#include <platform/ui/Window.h>

#include <algorithm>

namespace platform::ui {

// Maintains a tree in which parents own their subviews and children hold plain pointers back to
// superview and window. addSubview and removeFromSuperview keep both directions in step, and
// setWindow carries a window change down the branch. A new size in setFrame spreads to subviews
// through their autoresizing masks. Frames are in superview coordinates, so window conversions add
// or subtract the origins of the ancestors.
View::~View()
{
    // A subview that is also held elsewhere outlives this view, and its link would dangle.
    for (auto& view : m_subviews)
        view->m_superview = nullptr;
}

namespace {

// The share of `delta` each flexible part of one axis takes: the first part (the low margin), the size.
std::pair<double, double> axisChange(double delta, bool lowMargin, bool size, bool highMargin)
{
    const int parts = int(lowMargin) + int(size) + int(highMargin);
    if (parts == 0)
        return { 0, 0 };
    // The high margin counts in the division but is not returned, as it is simply the space left
    // over. A delta of 30 with all three parts flexible moves the origin by 10 and adds 10 to the
    // size.
    const double share = delta / parts;
    return { lowMargin ? share : 0, size ? share : 0 };
}

} // namespace

Rect View::autoresizedFrame(Rect frame, std::uint32_t mask, Size from, Size to)
{
    if (mask == 0)
        return frame;
    const auto [dx, dw] = axisChange(to.width - from.width, mask & FlexibleMinXMargin, mask & FlexibleWidth, mask & FlexibleMaxXMargin);
    const auto [dy, dh] = axisChange(to.height - from.height, mask & FlexibleMinYMargin, mask & FlexibleHeight, mask & FlexibleMaxYMargin);
    // Shrinking stops at zero, so a width of 20 that should lose 50 becomes 0.
    return { frame.x + dx, frame.y + dy, std::max(0.0, frame.width + dw), std::max(0.0, frame.height + dh) };
}

void View::setFrame(Rect frame)
{
    if (frame == m_frame)
        return;
    const Rect old = m_frame;
    m_frame = frame;
    // A mere move leaves subviews alone, because their frames are relative to this one.
    if (frame.width != old.width || frame.height != old.height) {
        for (const auto& view : m_subviews)
            if (view->m_autoresizingMask != 0)
                view->setFrame(autoresizedFrame(view->m_frame, view->m_autoresizingMask, { old.width, old.height },
                    { frame.width, frame.height }));
    }
    setNeedsDisplay();
    if ((frame.width != old.width || frame.height != old.height) && m_sizeChanged) {
        // Runs once the subviews have their new frames. The copy lets the handler replace or clear
        // m_sizeChanged while it is running.
        auto handler = m_sizeChanged;
        handler(*this);
    }
}

// Unlike setFrame, leaves subviews as they are and asks for a redraw even if the frame is the
// same.
void View::setFrameLeavingSubviews(Rect frame)
{
    const bool resized = frame.width != m_frame.width || frame.height != m_frame.height;
    m_frame = frame;
    setNeedsDisplay();
    if (resized && m_sizeChanged) {
        auto handler = m_sizeChanged;
        handler(*this);
    }
}

void View::setHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    setNeedsDisplay();
}

bool View::isHiddenOrHasHiddenAncestor() const
{
    for (const View* v = this; v; v = v->m_superview)
        if (v->m_hidden)
            return true;
    return false;
}

void View::addSubview(std::shared_ptr<View> view)
{
    if (!view || view.get() == this)
        return;
    for (const View* v = this; v; v = v->m_superview)
        if (v == view.get())
            return; // would make the tree a cycle
    // Leaves the old parent first, so a view has one superview at a time. Adding a view again to
    // the same parent moves it to the end of the list, which hitTest tries first.
    view->removeFromSuperview();
    view->m_superview = this;
    m_subviews.push_back(view);
    view->setWindow(m_window);
    setNeedsDisplay();
    // Called last, when links, list and window are all in place.
    didAddSubview(*view);
}

void View::removeFromSuperview()
{
    View* parent = m_superview;
    if (!parent)
        return;
    // The parent's list may hold the last reference, so this one keeps the object alive until the
    // method returns.
    auto keep = std::static_pointer_cast<View>(shared_from_this());
    // Done while the superview link still stands, so the window's viewWillLeave can still follow
    // the ancestors.
    setWindow(nullptr);
    m_superview = nullptr;
    auto& list = parent->m_subviews;
    list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& v) { return v.get() == this; }), list.end());
    parent->setNeedsDisplay();
}

void View::removeAllSubviews()
{
    // Each removal takes one entry off the list, so the loop ends.
    while (!m_subviews.empty())
        m_subviews.back()->removeFromSuperview();
}

void View::setWindow(Window* window)
{
    if (window == m_window)
        return;
    // The old window is told while the view still points to it. A parent announces leaving before
    // its children, but viewDidMoveToWindow reaches the children first.
    if (m_window)
        m_window->viewWillLeave(*this);
    m_window = window;
    for (auto& view : m_subviews)
        view->setWindow(window);
    viewDidMoveToWindow();
}

View* View::findViewWithTag(std::int64_t tag)
{
    if (m_tag == tag)
        return this;
    for (auto& view : childViews())
        if (auto* found = view->findViewWithTag(tag))
            return found;
    return nullptr;
}

View* View::findView(std::string_view identifier)
{
    // An empty identifier matches nothing, so views without one are not found by accident.
    if (!identifier.empty() && this->identifier() == identifier)
        return this;
    for (auto& view : childViews())
        if (auto* found = view->findView(identifier))
            return found;
    return nullptr;
}

Point View::convertToWindow(Point p) const
{
    // Starts at the superview because the point is already in its coordinates; adding this view's
    // own origin would count it twice.
    for (const View* v = m_superview; v; v = v->m_superview)
        p = { p.x + v->m_frame.x, p.y + v->m_frame.y };
    return p;
}

Point View::convertFromWindow(Point p) const
{
    // The converted zero point is the superview's offset in the window, which is then subtracted.
    Point origin = convertToWindow({ 0, 0 });
    return { p.x - origin.x, p.y - origin.y };
}

Point View::convertFromWindowToBounds(Point p) const
{
    Point inSuperview = convertFromWindow(p);
    return { inSuperview.x - m_frame.x, inSuperview.y - m_frame.y };
}

Rect View::frameInWindow() const
{
    Point origin = convertToWindow(m_frame.origin());
    return { origin.x, origin.y, m_frame.width, m_frame.height };
}

void View::setNeedsDisplay(bool needs)
{
    m_needsDisplay = needs;
    // Counts requests only, and clearing the flag does not reset it.
    if (needs)
        ++m_displayRequests;
}

View* View::hitTest(Point point)
{
    // A miss here ends the search for the whole branch, so a subview cannot be hit where it sticks
    // out of this frame.
    if (m_hidden || !m_frame.contains(point))
        return nullptr;
    Point local { point.x - m_frame.x, point.y - m_frame.y };
    // Goes backwards, so of two overlapping subviews the one added last takes the hit.
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it)
        if (auto* hit = (*it)->hitTest(local))
            return hit;
    return this;
}

void View::mouseDown(Point) { }

void View::mouseDownWithEvent(const MouseEvent& event) { mouseDown(convertFromWindowToBounds(event.locationInWindow)); }

bool View::becomeFirstResponder() { return m_window && m_window->makeFirstResponder(this); }

void View::describe(ViewDescription& out) const
{
    if (m_tag != 0)
        out.add("tag", std::to_string(m_tag));
    out.add("frame", ui::describe(m_frame));
    if (m_hidden)
        out.flag("hidden");
    if (!m_toolTip.empty())
        out.addText("toolTip", m_toolTip);
    if (m_cursor == Cursor::PointingHand)
        out.flag("pointingHand");
}

bool View::addLayoutChild(const std::shared_ptr<UIObject>& child)
{
    auto view = std::dynamic_pointer_cast<View>(child);
    if (!view)
        return false;
    addSubview(std::move(view));
    return true;
}

} // namespace platform::ui
