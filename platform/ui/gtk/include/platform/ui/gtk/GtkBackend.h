// The windowed back end of the view kit over GTK 4: start-up, and what tests of it ask.
//
// startBackend() makes the choice of chooseBackendKind() for the process's arguments and environment.
// A windowed run opens the display, joins GLib's main context to the main run loop (one thread, one
// loop; the kit's timers still read the process clock, so a test's virtual clock keeps working), and
// from then on mirrors every visible kit window, sheet and modal alert as a GTK window. The kit's objects
// stay the truth: before each wait of the loop the widgets take the kit's state, and a person's click,
// typing or choice goes to the kit as the same user event a headless test sends.
#pragma once

#include <platform/core/Error.h>
#include <platform/ui/Backend.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui::gtk {

// Starts the chosen back end; the kind that runs. A display that cannot be opened leaves the kit
// headless, with a line on standard error saying so. `--headless` is not removed from the arguments.
BackendKind startBackend(const std::vector<std::string>& arguments);

// Starts the windowed back end on the display of the environment, whatever the arguments say; false
// (and headless) when the display cannot be opened.
bool startWindowed();

// Web pages shown load what they contain (pictures, style sheets, frames) only from files and from these
// hosts; anything else is blocked before it is asked for. Their own navigations go to the kit's web view
// and its delegate in any case. Set before the first page shows; empty by default.
void setAllowedWebHosts(std::vector<std::string> hosts);

// Waits on the main run loop until the window is on the screen as the kit has it (at most `timeout` on
// the process clock), then keeps its picture as a PNG file at `file` (written whole or not at all).
// Programs offer it for a demo or a person's report of what they saw. NotShown when the window did not
// reach the screen in time or no windowed back end runs.
Expected<void> keepScreenshot(Window& window, const std::filesystem::path& file, std::chrono::seconds timeout = std::chrono::seconds(60));

// Tests: what the web view `identifier` of `window` shows on the screen: the URI of the page and whether
// it has finished loading; nullopt when it is not shown.
struct ShownPage {
    std::string uri;
    std::string title;
    bool finished = false;
};
std::optional<ShownPage> shownPage(Window& window, std::string_view identifier);

// Tests: activates, through GTK's own signal, the widget that shows the view `identifier` of `window`
// (a button is clicked, a check box toggled, a link followed), as a person's click would. NotShown when
// the window or the view has no widget on the screen.
Expected<void> activateShownView(Window& window, std::string_view identifier, std::string_view link = {});

// Tests: clicks, through GTK, the button titled `title` of the alert shown now as a window of its own.
Expected<void> clickShownAlertButton(std::string_view title);

// Tests: the widget that shows the view, for reading its GTK state; nullptr when none.
void* shownWidget(Window& window, std::string_view identifier);

// Tests: the GTK window that shows `window`, and the one of the alert shown now as a window of its own;
// nullptr when none.
void* shownWindow(Window& window);
void* shownAlertWindow();
// Tests: the GTK button titled `title` of the alert shown now as a window of its own; nullptr when none.
void* shownAlertButton(std::string_view title);

} // namespace platform::ui::gtk
