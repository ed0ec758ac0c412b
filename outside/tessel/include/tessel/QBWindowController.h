// Base of the assistant's sheets: a window controller whose window is shown as a sheet on another window.
#pragma once

#include <platform/ui/Window.h>
#include <platform/ui/WindowController.h>

#include <functional>

class QBWindowController : public platform::ui::WindowController {
public:
    using Completion = std::function<void(long returnCode)>;

    using WindowController::WindowController;

    // Loads the window and attaches it as a sheet to `window`; `completion` hears the return code when
    // the sheet ends. False when the window cannot be loaded or `window` has a sheet already.
    bool showSheetOnWindow(platform::ui::Window& window, Completion completion);
    // Ends the sheet with return code 0.
    bool endSheet();
    // Ends the sheet with `returnCode` (0 or 1 in the assistant); false when it is not shown.
    bool endSheetWithReturnCode(long returnCode);
};
