/*
 * Creates the print-setting pane's view controller; if the allocation gives null, the caller gets
 * kDRXMemFullErr and outController stays as it was.
 */
#include <calderin/CDRXV2PrintSettingView.h>

#include <calderin/CDRXV2PrintSettingPDEViewController.h>

#include <new>

OSStatus CDRXV2PrintSettingView::createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController)
{
    platform::Ref<CDRXV2PDEViewController> controller(
        new (std::nothrow) CDRXV2PrintSettingPDEViewController(), platform::adoptRef);
    if (!controller)
        return kDRXMemFullErr;
    outController = std::move(controller);
    return kDRXNoErr;
}
