#include <tessel/QBWindowController.h>

bool QBWindowController::showSheetOnWindow(platform::ui::Window& window, Completion completion)
{
    auto sheet = this->window();
    if (!sheet)
        return false;
    return window.beginSheet(sheet, [completion = std::move(completion)](int returnCode) {
        if (completion)
            completion(returnCode);
    });
}

bool QBWindowController::endSheet()
{
    return endSheetWithReturnCode(0);
}

bool QBWindowController::endSheetWithReturnCode(long returnCode)
{
    if (!isWindowLoaded())
        return false;
    auto sheet = window();
    auto* parent = sheet->sheetParent();
    if (!parent)
        return false;
    return parent->endSheet(*sheet, static_cast<int>(returnCode));
}
