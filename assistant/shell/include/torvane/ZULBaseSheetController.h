// Base of the assistant's sheets: shown on the main window, handing the sheet's return code to the caller.
#pragma once

#include <tessel/QBWindowController.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

class ZULBaseSheetController : public QBWindowController {
public:
    using CompletionHandler = std::function<void(long returnCode)>;

    // The window of `nibName`; make() runs the initializeWindowController() hook once it is made.
    explicit ZULBaseSheetController(std::string nibName = {})
        : QBWindowController(std::move(nibName))
    {
    }

    template <class T, class... Args> static std::shared_ptr<T> make(Args&&... args)
    {
        auto sheet = std::make_shared<T>(std::forward<Args>(args)...);
        sheet->initializeWindowController();
        return sheet;
    }

    virtual void initializeWindowController() { }
    virtual void updateControls() { }

    // Shows the sheet on the main window (ZULAppManager); false when there is none, the sheet cannot be
    // loaded or the window has a sheet already (the handler is then never called).
    bool showSheetWithCompletionHandler(CompletionHandler handler);
};
