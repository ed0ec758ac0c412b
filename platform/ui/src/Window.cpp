// Windows: frame, order, key state, closing, sheets and mouse events.
#include <platform/ui/Window.h>

#include <platform/ui/Application.h>

#include <platform/core/RunLoop.h>

#include <algorithm>
#include <chrono>

namespace platform::ui {

Window::Window(Rect frame, Style style) : m_frame(frame), m_contentView(std::make_shared<View>(Rect { 0, 0, frame.width, frame.height }))
{
    m_contentView->setWindow(this);
    setStyle(style);
}

// The content view and the sheet may have other owners and outlive the window, so their plain
// pointers back to it are cleared.
Window::~Window()
{
    if (m_contentView)
        m_contentView->setWindow(nullptr);
    if (m_attachedSheet)
        m_attachedSheet->m_sheetParent = nullptr;
}

// A close button that already exists is kept while the style stays closable, so settings made on
// it, such as being disabled, survive a change of style.
void Window::setStyle(Style style)
{
    m_style = style;
    if (style.closable && !m_closeButton) {
        m_closeButton = std::make_shared<Button>(Rect { 0, 0, 14, 16 });
        m_closeButton->setIdentifier("_closeButton");
        m_closeButton->setAction([this](Control&) { performClose(); });
    } else if (!style.closable)
        m_closeButton.reset();
}

// A sheet without a title borrows the one its parent shows, which may itself be borrowed; the
// application's name comes last.
std::string Window::shownTitle() const
{
    if (!m_title.empty())
        return m_title;
    if (m_sheetParent)
        return m_sheetParent->shownTitle();
    return Application::shared().name();
}

void Window::setFrame(Rect frame, bool, bool)
{
    // Compared before m_frame is overwritten. A mere move sends no windowDidResize.
    bool resized = frame.size() != m_frame.size();
    m_frame = frame;
    if (m_contentView)
        m_contentView->setFrame({ 0, 0, frame.width, frame.height });
    if (resized)
        if (auto d = delegate())
            d->windowDidResize(*this);
}

void Window::setContentView(std::shared_ptr<View> view)
{
    if (m_contentView)
        m_contentView->setWindow(nullptr);
    // A null view is replaced by an empty one of the window's size, so the window is not left
    // without content.
    if (!view) {
        m_contentView = std::make_shared<View>(Rect { 0, 0, m_frame.width, m_frame.height });
        m_contentView->setWindow(this);
        return;
    }
    m_contentView = std::move(view);
    m_contentView->removeFromSuperview();
    m_contentView->setFrame({ 0, 0, m_frame.width, m_frame.height });
    m_contentView->setWindow(this);
}

Size Window::sizeWithinLimits(Size size) const
{
    // The lower limit is applied last and wins if the two cross: 50 with a minimum of 100 and a
    // maximum of 80 gives 100.
    auto within = [](double value, double low, double high) { return std::max(std::min(value, high), low); };
    return { within(size.width, m_minSize.width, m_maxSize.width), within(size.height, m_minSize.height, m_maxSize.height) };
}

void Window::centerOnWindow(const Window& other)
{
    const Rect target = other.frame();
    // Half the difference in size is added to the other origin: a window 200 wide over one at x
    // 100, 400 wide, lands at 200. A larger window sticks out evenly on both sides.
    setFrameOrigin({ target.x + (target.width - m_frame.width) / 2, target.y + (target.height - m_frame.height) / 2 });
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow() == this; }

void Window::registerWithApplication()
{
    // A window not held by a shared pointer, as during its own constructor, cannot be locked and
    // is not registered.
    if (auto self = std::static_pointer_cast<Window>(weak_from_this().lock()))
        Application::shared().windowOrderedIn(self);
}

void Window::orderFront()
{
    // Lets a closed window be shown again, and then closed again with its notification.
    m_closed = false;
    m_visible = true;
    registerWithApplication();
}

void Window::makeKeyAndOrderFront()
{
    orderFront();
    makeKeyWindow();
}

void Window::makeKeyWindow()
{
    // A hidden window is refused, which is why makeKeyAndOrderFront() orders it in first.
    if (!m_visible)
        return;
    Application::shared().windowBecameKey(this);
}

void Window::orderOut()
{
    if (!m_visible)
        return;
    m_visible = false;
    Application::shared().windowOrderedOut(*this);
}

void Window::miniaturize()
{
    if (m_miniaturized || !m_style.miniaturizable)
        return;
    m_miniaturized = true;
    if (auto d = delegate())
        d->windowDidMiniaturize(*this);
}

void Window::deminiaturize()
{
    if (!m_miniaturized)
        return;
    m_miniaturized = false;
    if (auto d = delegate())
        d->windowDidDeminiaturize(*this);
}

// The polite way to close: the style and the delegate can both refuse. close() asks neither.
bool Window::performClose()
{
    if (!m_style.closable)
        return false;
    if (auto d = delegate(); d && !d->windowShouldClose(*this))
        return false;
    close();
    return true;
}

void Window::close()
{
    if (m_closed)
        return;
    // Holds the window to the end of the call, since the delegate or the application may let go of
    // the last other reference.
    auto keep = weak_from_this().lock();
    if (auto d = delegate())
        d->windowWillClose(*this);
    m_closed = true;
    orderOut();
    Application::shared().windowClosed(*this);
}

bool Window::beginSheet(const std::shared_ptr<Window>& sheet, SheetHandler handler)
{
    // Refuses a missing sheet, the window itself, a second sheet at a time, and a sheet that
    // already belongs to a window.
    if (!sheet || sheet.get() == this || m_attachedSheet || sheet->m_sheetParent)
        return false;
    m_attachedSheet = sheet;
    m_sheetHandler = std::move(handler);
    sheet->m_sheetParent = this;
    // Centred across, with both frames ending at the same maxY: a window at y 100, 300 high, puts
    // a sheet 120 high at 280.
    sheet->setFrameOrigin({ m_frame.x + (m_frame.width - sheet->m_frame.width) / 2, m_frame.maxY() - sheet->m_frame.height });
    sheet->makeKeyAndOrderFront();
    return true;
}

bool Window::endSheet(Window& sheet, int returnCode)
{
    if (m_attachedSheet.get() != &sheet)
        return false;
    // This may be the last reference to the sheet, so it is held until the end. Sheet and handler
    // are cleared from the window before the handler runs, which lets the handler begin another
    // sheet.
    auto keep = std::move(m_attachedSheet);
    auto handler = std::move(m_sheetHandler);
    m_attachedSheet.reset();
    m_sheetHandler = nullptr;
    sheet.m_sheetParent = nullptr;
    sheet.orderOut();
    if (m_visible)
        makeKeyWindow();
    if (handler)
        handler(returnCode);
    return true;
}

bool Window::makeFirstResponder(View* view)
{
    // A refusal leaves the present responder in place. A null view is accepted and clears it.
    if (view && (view->window() != this || !view->acceptsFirstResponder()))
        return false;
    m_firstResponder = view;
    return true;
}

View* Window::findView(std::string_view identifier) const { return m_contentView ? m_contentView->findView(identifier) : nullptr; }

bool Window::mouseDownAt(Point point)
{
    return sendMouseEvents({ MouseEvent { MouseEvent::LeftMouseDown, point } });
}

// The batch must open with a press, and a window with a sheet attached takes none. The hit view
// gets the press directly; the other events wait for the view's own tracking loop to fetch them
// with nextEventMatchingMask().
bool Window::sendMouseEvents(std::vector<MouseEvent> events)
{
    if (events.empty() || events.front().type != MouseEvent::LeftMouseDown)
        return false;
    if (m_attachedSheet || !m_contentView)
        return false;
    View* hit = m_contentView->hitTest(events.front().locationInWindow);
    if (!hit)
        return false;
    // Queued before the view is told, because its handler may ask for them before it returns.
    m_pendingMouseEvents.insert(m_pendingMouseEvents.end(), events.begin() + 1, events.end());
    m_tracking = true;
    hit->mouseDownWithEvent(events.front());
    m_tracking = false;
    // Events the view did not fetch are dropped, so they cannot turn up in the next press.
    m_pendingMouseEvents.clear();
    return true;
}

// Events outside the mask are taken off the queue and lost, not kept for a later call. An empty
// queue with no button held gives nullopt, so a tracking loop fed from a fixed list comes to an
// end.
std::optional<MouseEvent> Window::nextEventMatchingMask(std::uint64_t mask)
{
    for (;;) {
        while (!m_pendingMouseEvents.empty()) {
            const auto event = m_pendingMouseEvents.front();
            m_pendingMouseEvents.pop_front();
            if (mask & mouseEventMask(event.type))
                return event;
        }
        if (!m_pointerHeld)
            return std::nullopt;
        // A person still holds the button: the next drag or the release comes through the run loop.
        RunLoop::main().runUntil([this] { return !m_pendingMouseEvents.empty() || !m_pointerHeld; }, std::chrono::hours(24));
    }
}

void Window::pressPointer(Point point)
{
    if (m_pointerHeld || m_tracking)
        return;
    // Set at once, not when the press is delivered, so that drags and a release arriving in
    // between are already queued.
    m_pointerHeld = true;
    m_pendingMouseEvents.clear();
    // Delivered from the run loop, not from inside the back end's own event handling, so that the view's
    // tracking loop can wait for the events that follow.
    std::weak_ptr<UIObject> weak = weak_from_this();
    RunLoop::main().post([weak, point] {
        auto self = std::static_pointer_cast<Window>(weak.lock());
        if (!self)
            return;
        // No view took the press, so the drags queued behind it have no reader.
        if (!self->sendMouseEvents({ MouseEvent { MouseEvent::LeftMouseDown, point } }))
            self->m_pendingMouseEvents.clear();
    });
}

void Window::dragPointer(Point point)
{
    if (m_pointerHeld)
        m_pendingMouseEvents.push_back({ MouseEvent::LeftMouseDragged, point });
}

void Window::releasePointer(Point point)
{
    if (!m_pointerHeld)
        return;
    // The release stays in the queue after the flag is cleared: a waiting loop reads it first and
    // gets nullopt only on the call after.
    m_pointerHeld = false;
    m_pendingMouseEvents.push_back({ MouseEvent::LeftMouseUp, point });
}

void Window::mouseMovedTo(Point point)
{
    // Adds the frame's origin to the window's own coordinates: x 30 in a window at 100 is stored
    // as 130.
    View::setMouseLocation({ m_frame.x + point.x, m_frame.y + point.y });
    View* hit = m_contentView ? m_contentView->hitTest(point) : nullptr;
    // Climbs to the nearest view that tracks the mouse, so moving between the children of one such
    // view counts as staying inside it.
    while (hit && !hit->tracksMouse())
        hit = hit->superview();
    if (hit == m_hovered)
        return;
    if (m_hovered)
        m_hovered->trackMouse(false);
    m_hovered = hit;
    if (m_hovered)
        m_hovered->trackMouse(true);
}

// Climbs from each kept pointer towards the root, so removing an ancestor clears it as well. The
// links to the superviews must still be in place when this runs. A hovered view that is cleared
// here is not told that the mouse left.
void Window::viewWillLeave(View& view)
{
    // Nothing may keep pointing at a view that is no longer in this window.
    for (View* v = m_firstResponder; v; v = v->superview())
        if (v == &view) {
            m_firstResponder = nullptr;
            break;
        }
    for (View* v = m_hovered; v; v = v->superview())
        if (v == &view) {
            m_hovered = nullptr;
            break;
        }
}

// Relies on there being a content view, which the constructor and setContentView() provide.
bool Window::addLayoutChild(const std::shared_ptr<UIObject>& child) { return m_contentView->addLayoutChild(child); }

void Window::describe(ViewDescription& out) const
{
    out.addText("title", m_title);
    out.add("frame", ui::describe(m_frame));
    if (m_visible)
        out.flag("visible");
    if (isKeyWindow())
        out.flag("key");
    if (m_miniaturized)
        out.flag("miniaturized");
    if (m_level != WindowLevel::Normal)
        out.add("level", std::to_string(static_cast<int>(m_level)));
    if (m_closeButton && !m_closeButton->isEnabled())
        out.flag("closeDisabled");
    if (m_attachedSheet)
        out.flag("sheet");
}

} // namespace platform::ui
