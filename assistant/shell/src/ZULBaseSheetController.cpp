#include <torvane/ZULBaseSheetController.h>

#include <torvane/ZULAppManager.h>

bool ZULBaseSheetController::showSheetWithCompletionHandler(CompletionHandler handler)
{
    auto window = ZULAppManager::sharedManager()->window();
    if (!window)
        return false;
    return showSheetOnWindow(*window, [handler = std::move(handler)](long returnCode) {
        if (handler)
            handler(returnCode);
    });
}
