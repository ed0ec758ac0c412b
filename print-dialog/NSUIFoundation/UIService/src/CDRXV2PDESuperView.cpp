/*
 * Hosts one print panel pane: it creates the pane's view controller, forwards show, update and
 * hide to it, and passes the panel object's services on to callers. setUpWithPanelObject must
 * succeed before the pane is shown, because onWillShow needs both the panel object and the
 * controller. Until a panel object is set, the getters for its services return null or 0.
 */
#include <calderin/CDRXV2PDESuperView.h>

#include <calderin/CDRXV2CocoaPDEPlugInCallbackHost.h>
#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2PDEPanelObject.h>
#include <calderin/CDRXV2PDEViewController.h>

CDRXV2PDESuperView::CDRXV2PDESuperView() = default;
CDRXV2PDESuperView::~CDRXV2PDESuperView() = default;

OSStatus CDRXV2PDESuperView::createPDEViewController(platform::Ref<CDRXV2PDEViewController>&)
{
    // The base class has no controller to offer; a subclass must override this or
    // setUpWithPanelObject fails.
    return kDRXParamErr;
}

CDRXV2CocoaPDESystem* CDRXV2PDESuperView::getPDESystem() const
{
    return mPDEPanelObjectP ? mPDEPanelObjectP->getPDESystem() : nullptr;
}

CDRXV2PDEDataManager* CDRXV2PDESuperView::getPDEDataManager() const
{
    return mPDEPanelObjectP ? mPDEPanelObjectP->getPDEDataManager() : nullptr;
}

CDRXV2CocoaPDEPlugInCallbackHost* CDRXV2PDESuperView::getCocoaPDEPlugInCallbackHost() const
{
    auto* system = getPDESystem();
    return system ? system->getCocoaPDEPlugInCallbackHost() : nullptr;
}

std::uint32_t CDRXV2PDESuperView::getMachinePluginType() const
{
    return mPDEPanelObjectP ? mPDEPanelObjectP->getMachinePluginType() : 0;
}

OSStatus CDRXV2PDESuperView::resizePDEView(float height)
{
    return drxStatus([&] {
        // The view takes its new size first, then the host is told; without a host the new size
        // stays although an error is returned.
        setFrameSize({ getViewWidth(), static_cast<double>(height) });
        auto* host = getCocoaPDEPlugInCallbackHost();
        DRX_REQUIRE(host, kDRXMemFullErr);
        DRX_CHECK(host->panelViewDidResize());
    });
}

OSStatus CDRXV2PDESuperView::resizeToFrame()
{
    const auto wanted = frame();
    // Equal heights return early, which spares the host a needless notification.
    if (!mPDEViewControllerP || wanted.height == getViewHeight())
        return kDRXNoErr;
    return resizePDEView(static_cast<float>(wanted.height));
}

platform::ui::Rect CDRXV2PDESuperView::frame() const
{
    return mPDEViewControllerP ? mPDEViewControllerP->frame() : platform::ui::Rect {};
}

OSStatus CDRXV2PDESuperView::setUpWithPanelObject(CDRXV2PDEPanelObject* panelObject)
{
    return drxStatus([&] {
        // Stored before the controller is set up, because the system and data manager getters read
        // it.
        mPDEPanelObjectP = panelObject;
        DRX_CHECK(createPDEViewController(mPDEViewControllerP));
        DRX_REQUIRE(mPDEViewControllerP, kDRXMemFullErr);
        DRX_CHECK(mPDEViewControllerP->onInitialize(this));
        // shared_from_this needs a shared_ptr owner, so this cannot run from the constructor.
        auto self = std::static_pointer_cast<platform::ui::View>(shared_from_this());
        DRX_CHECK(mPDEViewControllerP->onCreateControlContainerControls(self, nullptr, nullptr));
    });
}

OSStatus CDRXV2PDESuperView::onWillShow()
{
    return drxStatus([&] {
        auto* system = getPDESystem();
        DRX_REQUIRE(system, kDRXMemFullErr);
        DRX_CHECK(system->pDEPanelObjectSaveOrRestoreValues(1));
        const std::int32_t reason = mIsFirstOpen ? 0 : 1;
        // Cleared before the update, so a failed first update is not repeated with reason 0.
        mIsFirstOpen = false;
        DRX_CHECK(updateControlsData(reason));
    });
}

OSStatus CDRXV2PDESuperView::updateControlsData(std::int32_t reason)
{
    return drxStatus([&] {
        DRX_REQUIRE(mPDEViewControllerP, kDRXMemFullErr);
        DRX_CHECK(mPDEViewControllerP->onUpdateControls(reason));
    });
}

void CDRXV2PDESuperView::viewDidHide()
{
    if (mPDEViewControllerP)
        mPDEViewControllerP->closeFloatWindows();
}

void CDRXV2PDESuperView::setHidden(bool hidden)
{
    View::setHidden(hidden);
    if (hidden)
        viewDidHide();
}

void CDRXV2PDESuperView::viewDidMoveToWindow()
{
    View::viewDidMoveToWindow();
    // Leaving the window counts as hiding, so floating windows are closed here too.
    if (!window())
        viewDidHide();
}
