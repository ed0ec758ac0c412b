#include <calderin/CDRXV2DialogCancelButton.h>

#include <calderin/CDRXV2PDEDialogViewController.h>

OSStatus CDRXV2DialogCancelButton::onClicked(platform::ui::UIObject* sender)
{
    return drxStatus([&] {
        const auto closed = CDRXV2DialogCloseButton::onClicked(sender);
        auto* controller = getPDEDialogViewController();
        DRX_REQUIRE(controller, kDRXMemFullErr);
        DRX_CHECK(controller->onUpdateControls(kDRXUpdateReasonShowAgain));
        DRX_CHECK(controller->onCancel());
        DRX_CHECK(closed);
    });
}
