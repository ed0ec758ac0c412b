// The user's events as tests (and the demo) drive them: clicks, typing, selection, links, sheets and
// alerts, each found by identifier in a window.
//
// An event reaches only what the user could reach: a view that is in that window, shown (not hidden,
// not on an unselected tab) and enabled, in a window that is visible, has no sheet attached and is not
// behind another window's modal session. Otherwise the event is refused with an Error of errorDomain
// and nothing happens.
#pragma once

#include <platform/core/Error.h>
#include <platform/ui/Menu.h>
#include <platform/ui/TextField.h>
#include <platform/ui/Window.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

class UserEvents {
public:
    static constexpr std::string_view errorDomain = "platform.ui.event";
    enum ErrorCode : std::int64_t { NotFound = 1, NotShown = 2, Disabled = 3, Blocked = 4, WrongKind = 5, Refused = 6 };

    // A click: controls are clicked (check boxes tick, radio buttons turn on), other views get a
    // mouse-down at their centre.
    static Expected<void> click(Window& window, std::string_view identifier);
    static Expected<void> clickCloseButton(Window& window);
    // Replaces the text of an editable field as typed; the delegate hears the change.
    static Expected<void> typeText(Window& window, std::string_view identifier, std::string_view text);
    static Expected<void> endEditing(Window& window, std::string_view identifier, TextMovement movement);
    // Chooses item `index` of a popup, row `index` of a table, tab `index` of a tab view, segment `index`
    // of a segmented control or cell `index` of a matrix (row by row), as a click does.
    static Expected<void> select(Window& window, std::string_view identifier, std::size_t index);
    // Drags a slider's knob to `value`.
    static Expected<void> slide(Window& window, std::string_view identifier, double value);
    // Clicks a stepper's up or down arrow.
    static Expected<void> step(Window& window, std::string_view identifier, bool up);
    static Expected<void> clickTableCell(Window& window, std::string_view identifier, std::size_t row, std::string_view column);
    // The disclosure mark of an outline's row: opens or closes the row's item.
    static Expected<void> clickDisclosure(Window& window, std::string_view identifier, std::size_t row);
    static Expected<void> clickTableHeader(Window& window, std::string_view identifier, std::string_view column);
    // A link of a web view or of a text field's text, by href, id or text.
    static Expected<void> clickLink(Window& window, std::string_view identifier, std::string_view link);
    // Presses the mouse at the first point, drags it through the others and releases it at the last, all
    // in the view's bounds; one point presses and releases there. The view's tracking loop takes them.
    static Expected<void> drag(Window& window, std::string_view identifier, const std::vector<Point>& points);
    // Moves the pointer onto the view's centre (views that track the mouse hear it).
    static Expected<void> hover(Window& window, std::string_view identifier);
    // Drags the window's lower-right corner until the window is `size`, or as near as its size limits let
    // it; the top-left corner stays. Refused for a window whose style is not resizable.
    static Expected<void> resize(Window& window, Size size);
    // Ends the sheet attached to `window` with `returnCode`.
    static Expected<void> endSheet(Window& window, int returnCode);
    // Answers the alert shown now.
    static Expected<void> answerAlert(int returnCode);
    // Chooses the item at the end of the path of titles ("Torvane", "Quit Torvane").
    static Expected<void> chooseMenuItem(Menu& menu, const std::vector<std::string>& titles);

    // The view the user could reach, or the reason why not.
    static Expected<View*> reachableView(Window& window, std::string_view identifier);
};

} // namespace platform::ui
