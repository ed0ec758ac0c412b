// The user's events, refused where the user could not reach.
#include <platform/ui/UserEvents.h>

#include <platform/ui/Application.h>
#include <platform/ui/Control.h>
#include <platform/ui/Matrix.h>
#include <platform/ui/PopUpButton.h>
#include <platform/ui/SegmentedControl.h>
#include <platform/ui/Slider.h>
#include <platform/ui/Stepper.h>
#include <platform/ui/TabView.h>
#include <platform/ui/OutlineView.h>
#include <platform/ui/TableView.h>
#include <platform/ui/WebView.h>

#include <algorithm>

namespace platform::ui {

namespace {

// Plays a user's clicks, typing, drags and choices on views, and returns an error where a user
// could not have made them. Most calls find the view through reachableView, which checks the
// window and the view's ancestors, then narrow it to the wanted control and call that control's
// own method. A false result from the control becomes a Refused error. Sheets, alerts and menus
// take shorter paths of their own.
Error eventError(UserEvents::ErrorCode code, std::string message) { return Error(std::string(UserEvents::errorDomain), code, std::move(message)); }

// The first failing test names the error, so a miniaturized window reports NotShown even while an
// alert is up.
Expected<void> windowReachable(Window& window)
{
    if (!window.isVisible() || window.isMiniaturized())
        return eventError(UserEvents::NotShown, "the window \"" + window.title() + "\" is not shown");
    if (window.attachedSheet())
        return eventError(UserEvents::Blocked, "a sheet is attached to the window \"" + window.title() + "\"");
    auto* modal = Application::shared().modalWindow();
    // The modal window itself passes, as does one that works during modal sessions. The alert test
    // below has no such exception and blocks every window.
    if (modal && modal != &window && !window.worksWhenModal())
        return eventError(UserEvents::Blocked, "another window runs a modal session");
    if (Application::shared().currentAlert())
        return eventError(UserEvents::Blocked, "an alert is shown");
    return {};
}

// Reachability is tested before the type, so a disabled button asked for as a text field reports
// Disabled, not WrongKind.
template <class T>
Expected<T*> reachableAs(Window& window, std::string_view identifier, const char* kind)
{
    auto view = UserEvents::reachableView(window, identifier);
    if (!view)
        return view.error();
    auto* typed = dynamic_cast<T*>(*view);
    if (!typed)
        return eventError(UserEvents::WrongKind, "\"" + std::string(identifier) + "\" is not a " + kind);
    return typed;
}

Expected<void> refusedUnless(bool done, std::string_view identifier, const std::string& what)
{
    if (done)
        return {};
    // The message joins both parts, as in "list": no row 7.
    return eventError(UserEvents::Refused, "\"" + std::string(identifier) + "\": " + what);
}

} // namespace

Expected<View*> UserEvents::reachableView(Window& window, std::string_view identifier)
{
    // Looked up before the window is tested, so an unknown identifier reports NotFound even in a
    // hidden window.
    auto* view = window.findView(identifier);
    if (!view)
        return eventError(NotFound, "no view \"" + std::string(identifier) + "\" in the window \"" + window.title() + "\"");
    auto reachable = windowReachable(window);
    if (!reachable)
        return reachable.error();
    // Being found is not enough: the view's own window link must point here, and neither it nor an
    // ancestor may be hidden.
    if (view->window() != &window || view->isHiddenOrHasHiddenAncestor())
        return eventError(NotShown, "\"" + std::string(identifier) + "\" is not shown");
    // A disabled control also disables what lies inside it, so the walk covers the view and all
    // its superviews. Plain views on the way have no enabled state and are passed over.
    for (View* v = view; v; v = v->superview())
        if (auto* control = dynamic_cast<Control*>(v); control && !control->isEnabled())
            return eventError(Disabled, "\"" + std::string(identifier) + "\" is disabled");
    return view;
}

// Controls are clicked through performClick, without a mouse event. Other views get a press at the
// centre of their frame, given in superview coordinates as convertToWindow expects: a frame at
// (10, 20) sized 100 by 40 is pressed at (60, 40).
Expected<void> UserEvents::click(Window& window, std::string_view identifier)
{
    auto view = reachableView(window, identifier);
    if (!view)
        return view.error();
    if (auto* control = dynamic_cast<Control*>(*view)) {
        control->performClick();
        return {};
    }
    // A press alone: a tracking view finds no drag waiting.
    const Rect frame = (*view)->frame();
    (*view)->mouseDownWithEvent({ MouseEvent::LeftMouseDown,
        (*view)->convertToWindow({ frame.x + frame.width / 2, frame.y + frame.height / 2 }) });
    return {};
}

Expected<void> UserEvents::resize(Window& window, Size size)
{
    auto reachable = windowReachable(window);
    if (!reachable)
        return reachable;
    if (!window.style().resizable)
        return eventError(Refused, "the window \"" + window.title() + "\" is not resizable");
    const Rect frame = window.frame();
    const Size within = window.sizeWithinLimits(size);
    // Keeps the left and top edges in place, with y growing upwards. At y 100 and height 300,
    // shrinking to 200 moves y to 200, so the top stays at 400. The limited height is used, or the
    // top would shift whenever a limit applies.
    window.setFrame({ frame.x, frame.y + frame.height - within.height, within.width, within.height });
    return {};
}

Expected<void> UserEvents::clickCloseButton(Window& window)
{
    auto reachable = windowReachable(window);
    if (!reachable)
        return reachable;
    auto button = window.closeButton();
    if (!button)
        return eventError(NotFound, "the window \"" + window.title() + "\" has no close button");
    if (!button->isEnabled())
        return eventError(Disabled, "the close button is disabled");
    button->performClick();
    return {};
}

Expected<void> UserEvents::typeText(Window& window, std::string_view identifier, std::string_view text)
{
    auto field = reachableAs<TextField>(window, identifier, "text field");
    if (!field)
        return field.error();
    // Replaces the whole content, where TextField::typeText would append. Text rejected by the
    // field's formatter is reported as Refused too.
    return refusedUnless((*field)->replaceText(text), identifier, "not editable");
}

// No typing has to come first, because TextField::endEditing opens a session itself when none is
// running.
Expected<void> UserEvents::endEditing(Window& window, std::string_view identifier, TextMovement movement)
{
    auto field = reachableAs<TextField>(window, identifier, "text field");
    if (!field)
        return field.error();
    (*field)->endEditing(movement);
    return {};
}

Expected<void> UserEvents::select(Window& window, std::string_view identifier, std::size_t index)
{
    auto view = reachableView(window, identifier);
    if (!view)
        return view.error();
    if (auto* popup = dynamic_cast<PopUpButton*>(*view))
        return refusedUnless(popup->chooseItem(index), identifier, "item " + std::to_string(index) + " cannot be chosen");
    // The range is tested here because clickRow takes a row past the end as a click on empty space
    // and returns true.
    if (auto* table = dynamic_cast<TableView*>(*view))
        return refusedUnless(index < table->numberOfRows() && table->clickRow(index), identifier, "no row " + std::to_string(index));
    if (auto* tabs = dynamic_cast<TabView*>(*view))
        return refusedUnless(tabs->selectItemAt(index), identifier, "tab " + std::to_string(index) + " cannot be selected");
    if (auto* segments = dynamic_cast<SegmentedControl*>(*view))
        return refusedUnless(segments->clickSegment(index), identifier, "segment " + std::to_string(index) + " cannot be clicked");
    // A matrix's cells are counted row by row.
    if (auto* matrix = dynamic_cast<Matrix*>(*view)) {
        // With 3 columns, index 7 means row 2, column 1. The minimum of 1 avoids a division by
        // zero in a matrix without columns.
        const std::size_t columns = std::max<std::size_t>(matrix->numberOfColumns(), 1);
        return refusedUnless(matrix->clickCellAt(index / columns, index % columns), identifier,
            "cell " + std::to_string(index) + " cannot be clicked");
    }
    return eventError(WrongKind, "\"" + std::string(identifier) + "\" has nothing to select");
}

// The value goes to the slider as given, and success says only that the slider was reachable.
Expected<void> UserEvents::slide(Window& window, std::string_view identifier, double value)
{
    auto slider = reachableAs<Slider>(window, identifier, "slider");
    if (!slider)
        return slider.error();
    (*slider)->slideTo(value);
    return {};
}

Expected<void> UserEvents::step(Window& window, std::string_view identifier, bool up)
{
    auto stepper = reachableAs<Stepper>(window, identifier, "stepper");
    if (!stepper)
        return stepper.error();
    // Success does not tell whether the value moved.
    up ? (*stepper)->stepUp() : (*stepper)->stepDown();
    return {};
}

Expected<void> UserEvents::clickTableCell(Window& window, std::string_view identifier, std::size_t row, std::string_view column)
{
    auto table = reachableAs<TableView>(window, identifier, "table");
    if (!table)
        return table.error();
    return refusedUnless((*table)->clickCell(row, column), identifier, "no cell " + std::to_string(row) + "/" + std::string(column));
}

Expected<void> UserEvents::clickDisclosure(Window& window, std::string_view identifier, std::size_t row)
{
    auto outline = reachableAs<OutlineView>(window, identifier, "outline");
    if (!outline)
        return outline.error();
    return refusedUnless((*outline)->clickDisclosure(row), identifier, "row " + std::to_string(row) + " does not open");
}

Expected<void> UserEvents::clickTableHeader(Window& window, std::string_view identifier, std::string_view column)
{
    auto table = reachableAs<TableView>(window, identifier, "table");
    if (!table)
        return table.error();
    return refusedUnless((*table)->clickColumnHeader(column), identifier, "no column " + std::string(column));
}

Expected<void> UserEvents::clickLink(Window& window, std::string_view identifier, std::string_view link)
{
    auto view = reachableView(window, identifier);
    if (!view)
        return view.error();
    if (auto* web = dynamic_cast<WebView*>(*view))
        return refusedUnless(web->clickLink(link), identifier, "no link \"" + std::string(link) + "\"");
    if (auto* field = dynamic_cast<TextField*>(*view))
        return refusedUnless(field->clickLink(link), identifier, "no link \"" + std::string(link) + "\"");
    return eventError(WrongKind, "\"" + std::string(identifier) + "\" has no links");
}

Expected<void> UserEvents::drag(Window& window, std::string_view identifier, const std::vector<Point>& points)
{
    auto view = reachableView(window, identifier);
    if (!view)
        return view.error();
    // Without a point there would be no press, and events.back() below would read from an empty
    // vector.
    if (points.empty())
        return eventError(Refused, "a drag needs at least one point");
    const Rect frame = (*view)->frame();
    std::vector<MouseEvent> events;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The first point is the press, later ones are drags, and the release follows. Three
        // points make four events; a single point makes a press and a release in place.
        const auto type = i == 0 ? MouseEvent::LeftMouseDown : MouseEvent::LeftMouseDragged;
        // Points count from the view's frame origin, while convertToWindow expects superview
        // coordinates. In a frame at (10, 20), the point (5, 5) is passed as (15, 25).
        events.push_back({ type, (*view)->convertToWindow({ points[i].x + frame.x, points[i].y + frame.y }) });
    }
    events.push_back({ MouseEvent::LeftMouseUp, events.back().locationInWindow });
    // The gesture is handed over as one batch, so a view that tracks the mouse inside its
    // mouse-down can find the drags and the release waiting.
    if (!window.sendMouseEvents(std::move(events)))
        return eventError(Refused, "the window took no mouse-down");
    return {};
}

Expected<void> UserEvents::hover(Window& window, std::string_view identifier)
{
    auto view = reachableView(window, identifier);
    if (!view)
        return view.error();
    // frameInWindow is already in window coordinates, so the centre needs no further conversion.
    Rect frame = (*view)->frameInWindow();
    window.mouseMovedTo({ frame.x + frame.width / 2, frame.y + frame.height / 2 });
    return {};
}

Expected<void> UserEvents::endSheet(Window& window, int returnCode)
{
    // windowReachable is not asked here, since an attached sheet makes it answer Blocked.
    auto sheet = window.attachedSheet();
    if (!sheet)
        return eventError(NotFound, "no sheet is attached to the window \"" + window.title() + "\"");
    window.endSheet(*sheet, returnCode);
    return {};
}

Expected<void> UserEvents::answerAlert(int returnCode)
{
    // Needs no window, because an alert blocks them all.
    if (!Application::shared().answerAlert(returnCode))
        return eventError(NotFound, "no alert is shown");
    return {};
}

Expected<void> UserEvents::chooseMenuItem(Menu& menu, const std::vector<std::string>& titles)
{
    // Runs before the lookup, so the path and the item's state are read after the menu has
    // updated.
    menu.update();
    auto* item = menu.itemAtPath(titles);
    if (!item)
        return eventError(NotFound, "no menu item at that path");
    // A hidden item is reported as Disabled as well.
    if (!item->isEnabled() || item->isHidden())
        return eventError(Disabled, "the menu item \"" + item->title() + "\" is disabled");
    return refusedUnless(item->perform(), item->title(), "the item has no action");
}

} // namespace platform::ui
