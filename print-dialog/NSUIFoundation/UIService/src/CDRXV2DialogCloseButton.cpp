#include <calderin/CDRXV2DialogCloseButton.h>

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2PDEDialogViewController.h>

#include <platform/ui/Application.h>

OSStatus CDRXV2DialogCloseButton::onClicked(platform::ui::UIObject*)
{
    OSStatus closed = kDRXNoErr;
    if (auto* controller = getPDEDialogViewController())
        closed = controller->closeFloatWindows();
    // A dialog that would not end because a pop-up message did not close would hold the user in it.
    platform::ui::Application::shared().stopModal();
    return closed == kDRXNoErr ? kDRXNoErr : kDRXParamErr;
}

CDRXV2PDEDialogViewController* CDRXV2DialogCloseButton::getPDEDialogViewController() const
{
    auto* container = getControlContainer();
    return container ? dynamic_cast<CDRXV2PDEDialogViewController*>(container->getPDEViewController()) : nullptr;
}
