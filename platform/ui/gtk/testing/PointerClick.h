// Tests: a click of the pointer as a person makes it, faked in the X server (XTest), so it reaches the
// window through the server, GDK's event source and GTK's gestures like any real click.
#pragma once

#include <platform/core/Error.h>
#include <platform/ui/Window.h>

#include <string_view>

namespace platform::ui::gtk::test {

// Moves the pointer onto the centre of the widget that shows the view `identifier` of `window`, presses
// and releases the first button. The events are queued in the server; running the main loop delivers
// them. An error when the view has no widget on the screen or the display takes no faked input.
Expected<void> clickPointerOnView(Window& window, std::string_view identifier);

} // namespace platform::ui::gtk::test
