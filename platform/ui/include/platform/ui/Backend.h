// The back end that shows the kit's objects to a person, chosen once at start.
//
// The kit itself is headless: its objects, state and events are complete without a back end, and all
// tests of pages and panes drive it so. A windowed back end (a library of its own, so the kit links no
// toolkit) draws the same objects in real windows, follows their state on every pass of the main run
// loop and turns what the person does into the kit's own user events. Nothing in the kit or the pages
// asks which back end runs, except for the two questions below that only a windowed one can answer.
#pragma once

#include <platform/core/Error.h>
#include <platform/ui/Forward.h>
#include <platform/ui/Geometry.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

enum class BackendKind { Headless, Windowed };

// `--headless` among the arguments wins; otherwise windowed when DISPLAY or WAYLAND_DISPLAY names a
// display (set and not empty), headless when neither does. Either variable may be null.
BackendKind chooseBackendKind(const std::vector<std::string>& arguments, const char* display, const char* waylandDisplay);

class Backend {
public:
    static constexpr std::string_view errorDomain = "platform.ui.backend";
    enum ErrorCode : std::int64_t { Headless = 1, NotShown = 2, Failed = 3 };

    virtual ~Backend();

    virtual BackendKind kind() const = 0;
    // Brings the screen in line with the kit's objects now (the back end also does so before each wait
    // of the main run loop).
    virtual void refresh() = 0;
    // The window as drawn on the screen, as a PNG file's bytes.
    virtual Expected<std::vector<std::uint8_t>> snapshotPNG(Window& window) = 0;
    // What is shown for the window, one line per object in the form of outlineViewTree(), read from the
    // drawn objects themselves.
    virtual Expected<std::string> shownOutline(Window& window) = 0;

    // The running windowed back end; nullptr while the kit runs headless.
    static Backend* current();
    // Installs the back end for the process (nullptr: headless again).
    static void install(std::shared_ptr<Backend> backend);
};

// Where a view with `frame` lies in whole pixels inside a superview `parentHeight` points high, measured
// from the superview's top-left corner, as a windowed back end places it.
struct PixelFrame {
    int x = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelFrame&, const PixelFrame&) = default;
};
PixelFrame pixelFrame(const Rect& frame, double parentHeight);

// The part of a window's view tree a person sees, one line per shown view, indented by depth:
// "Kind frame=(x, y, w, h) [title="..."] [state=on|off|mixed] [selected=N] [disabled]", where Kind is
// the kit class the view is built on (a page's own button class shows as Button) and the frame is in
// whole pixels with the origin at the lower left, as a back end can read it back. A plain view (or a
// control of a page's own) that paints something in its drawRect() adds "drawn" and each text it drew
// (text="..."); a matrix lists its cells as buttons. The first line is the window: "Window title="..."
// size=(w, h)". Hidden views, views on tabs that are not selected and the text of secure fields are left
// out. A windowed back end's shownOutline() gives the same text for the same window when it shows it
// faithfully.
std::string outlineViewTree(const Window& window);
// The outline's words for what a view drew: "" when it painted nothing, else " drawn text=..." .
std::string describeDrawn(const DrawnContent& drawn);

} // namespace platform::ui
