// The setup pages put into the principal object's requests.
#include <netsetup/front/WispelPages.h>

#include <netsetup/front/CWispelImpl.h>

#include "CWispelScannerTasks.h"

void WispelUsePages()
{
    WispelController::setMainViewControllerFactory(
        [](IKLWispelIF& owner) { return std::make_unique<WispelMainViewControllerPages>(owner); });
    CWispelImpl::setScannerTasksFactory(
        [](CWispelImpl& owner) { return std::make_unique<CWispelScannerTasks>(owner); });
}
