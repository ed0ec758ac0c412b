/*
 * A message field that first brings its pane to the height the controller computes, then updates
 * its text.
 */
#include <calderin/CDRXV2PaneResizingMessageTextField.h>

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2PDESuperView.h>
#include <calderin/CDRXV2PDEViewController.h>

OSStatus CDRXV2PaneResizingMessageTextField::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        auto* container = getControlContainer();
        auto* controller = container ? container->getPDEViewController() : nullptr;
        auto* view = controller ? controller->getPDEView() : nullptr;
        DRX_REQUIRE(view, kDRXMemFullErr);
        const auto computed = view->frame();
        // The whole frames are compared, but just the height is passed on; resizePDEView keeps the
        // view's width.
        if (computed != view->getPDEViewFrame())
            DRX_CHECK(view->resizePDEView(static_cast<float>(computed.height)));
        DRX_CHECK(CDRXV2MessageTextField::updateControlData(info));
    });
}
