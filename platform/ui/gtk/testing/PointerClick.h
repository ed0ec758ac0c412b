// Tests: a person's pointer and keyboard, faked in the X server (XTest), so what they do reaches the
// window through the server, GDK's event source and GTK's gestures like any real click, drag or key.
#pragma once

#include <platform/core/Error.h>
#include <platform/ui/Geometry.h>
#include <platform/ui/Window.h>

#include <string_view>
#include <vector>

namespace platform::ui::gtk::test {

// Moves the pointer onto the centre of the widget that shows the view `identifier` of `window`, presses
// and releases the first button. The events are queued in the server; running the main loop delivers
// them. An error when the view has no widget on the screen or the display takes no faked input.
Expected<void> clickPointerOnView(Window& window, std::string_view identifier);
// The same at a point of the view, in its own coordinates (origin at its lower left, as the kit has it).
Expected<void> clickPointerOnView(Window& window, std::string_view identifier, Point point);
// The same on the button titled `title` of the alert shown now as a window of its own.
Expected<void> clickPointerOnAlertButton(std::string_view title);
// The same on the item titled `title` of the list that the pop-up button `identifier` shows open now.
Expected<void> clickPointerOnPopUpListItem(Window& window, std::string_view identifier, std::string_view title);
// Presses at the first point of the view, moves through the others with the button held and releases at
// the last, each in the view's own coordinates.
Expected<void> dragPointerOnView(Window& window, std::string_view identifier, const std::vector<Point>& points);
// Types the text (letters, digits, '.', '-' and spaces) into whatever has the keyboard focus, then Return
// when `thenReturn`.
Expected<void> typeKeys(std::string_view text, bool thenReturn = false);

} // namespace platform::ui::gtk::test
