// Tests: where the X server has a window on the screen, read from the server itself rather than from GTK:
// its place on the root window, the window it is transient for (WM_TRANSIENT_FOR) and its place in the
// stacking order; and a picture of the screen as the windows lie there, one over another.
#pragma once

#include <platform/core/Error.h>
#include <platform/ui/Window.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::ui::gtk::test {

struct ScreenPlacement {
    // The X window.
    std::uint64_t window = 0;
    // Its place on the root window, in pixels from the screen's top left: what the program draws, inside
    // any frame of a window manager.
    int x = 0, y = 0, width = 0, height = 0;
    // The same of the window with the frame a window manager put round it (the window itself without one).
    int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
    // The X window it is transient for; 0 without the hint.
    std::uint64_t transientFor = 0;
    // The place of the window, or of the frame holding it, among the root window's children, bottom
    // first; -1 when it is none of them.
    int stackedAt = -1;
    // What it tells a window manager: a dialog (_NET_WM_WINDOW_TYPE), modal (_NET_WM_STATE), and its
    // least and largest sizes (WM_NORMAL_HINTS; 0 where it gives none).
    bool dialog = false, modal = false;
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    // Whether a window manager made it the active window, the one a person's keys go to
    // (_NET_ACTIVE_WINDOW); never without a manager.
    bool active = false;
};

// The kit window's X window as the server has it now; none while it is not on the screen.
std::optional<ScreenPlacement> screenPlacement(Window& window);
// The same for the alert shown now as a window of its own.
std::optional<ScreenPlacement> shownAlertPlacement();
// The same for the list that the pop-up button `identifier` of `window` shows open now.
std::optional<ScreenPlacement> shownPopUpListPlacement(Window& window, std::string_view identifier);
// Where the widget that shows the view `identifier` of `window` lies on the root window (only x, y,
// width and height are set); none while it is not on the screen.
std::optional<ScreenPlacement> shownViewPlacement(Window& window, std::string_view identifier);
// Whether a person's pointer at the centre of the view `identifier` of `window` reaches that window on the
// screen: the deepest window the X server has at that point is the window itself, so no other window, no
// window manager's frame and no leftover of either lies over it there.
bool viewIsUncovered(Window& window, std::string_view identifier);
// The screen's pixels in the smallest rectangle that holds the windows and their frames, as a PNG.
Expected<std::vector<std::uint8_t>> screenPNG(const std::vector<ScreenPlacement>& windows);

} // namespace platform::ui::gtk::test
