#include <calderin/CDRXV2ControlContainer.h>

#include <calderin/CDRXV2PDEViewController.h>

OSStatus CDRXV2ControlContainer::onInitialize(CDRXV2PDEViewController* controller)
{
    mPDEViewControllerP = controller;
    mControlPaneIDDicP.clear();
    mControlHashIDDicP.clear();
    return kDRXNoErr;
}

OSStatus CDRXV2ControlContainer::createControls(
    const std::shared_ptr<platform::ui::View>& view, CDRXV2Control* parentControl)
{
    return drxStatus([&] {
        platform::Ref<CDRXV2Control> control;
        bool isCreated = false;
        DRX_CHECK(onCreateControl(view, parentControl, &control, isCreated));
        if (!isCreated)
            return;
        auto subviews = view->childViews();
        if (!subviews.empty())
            DRX_CHECK(createControlsWithSubViews(subviews, control.get()));
    });
}

OSStatus CDRXV2ControlContainer::createControlsWithSubViews(
    const std::vector<std::shared_ptr<platform::ui::View>>& views, CDRXV2Control* parentControl)
{
    return drxStatus([&] {
        for (const auto& view : views)
            DRX_CHECK(createControls(view, parentControl));
    });
}

OSStatus CDRXV2ControlContainer::onCreateControl(const std::shared_ptr<platform::ui::View>& view,
    CDRXV2Control* parentControl, platform::Ref<CDRXV2Control>* outControl, bool& isCreated)
{
    return drxStatus([&] {
        DRX_REQUIRE(view, kDRXParamErr);
        if (mControlHashIDDicP.count(view.get())) {
            isCreated = false;
            return;
        }
        platform::Ref<CDRXV2Control> control;
        DRX_CHECK(createControl(view, parentControl, control));
        DRX_CHECK(addControl(view.get(), control));
        if (outControl)
            *outControl = control;
        isCreated = true;
    });
}

OSStatus CDRXV2ControlContainer::createControl(const std::shared_ptr<platform::ui::View>& view,
    CDRXV2Control* parentControl, platform::Ref<CDRXV2Control>& outControl)
{
    outControl = nullptr;
    return drxStatus([&] {
        DRX_REQUIRE(mPDEViewControllerP, kDRXMemFullErr);
        SNSControlCreationData record;
        record.mParentControlP = parentControl;
        record.mPaneID = view ? static_cast<std::int32_t>(view->tag()) : 0;
        DRX_CHECK(mPDEViewControllerP->getControlCreationData(view.get(), record));
        auto control = CDRXV2Control::createControl(record.mControlClassNameP);
        DRX_REQUIRE(control, kDRXMemFullErr);
        DRX_CHECK(control->onInitialize(this, view, record));
        record.mFrameBounds = view ? view->frame() : platform::ui::Rect {};
        DRX_CHECK(control->onCreate(record));
        DRX_CHECK(control->onCreateFinish(record));
        outControl = control;
    });
}

OSStatus CDRXV2ControlContainer::addControl(const platform::ui::View* view, const platform::Ref<CDRXV2Control>& control)
{
    return drxStatus([&] {
        DRX_REQUIRE(control, kDRXMemFullErr);
        const auto paneID = control->getPaneID();
        DRX_REQUIRE(paneID <= 0 || !mControlPaneIDDicP.count(paneID), kDRXParamErr);
        DRX_REQUIRE(!mControlHashIDDicP.count(view), kDRXParamErr);
        if (paneID > 0)
            mControlPaneIDDicP.emplace(paneID, control);
        mControlHashIDDicP.emplace(view, control);
    });
}

bool CDRXV2ControlContainer::findControl(std::int32_t paneID, platform::Ref<CDRXV2Control>& outControl) const
{
    auto found = mControlPaneIDDicP.find(paneID);
    if (found == mControlPaneIDDicP.end())
        return false;
    outControl = found->second;
    return true;
}

bool CDRXV2ControlContainer::findControlByView(
    const platform::ui::View* view, platform::Ref<CDRXV2Control>& outControl) const
{
    auto found = mControlHashIDDicP.find(view);
    if (found == mControlHashIDDicP.end())
        return false;
    outControl = found->second;
    return true;
}

std::vector<platform::Ref<CDRXV2Control>> CDRXV2ControlContainer::gerControlPaneIDs() const
{
    std::vector<platform::Ref<CDRXV2Control>> controls;
    for (const auto& [paneID, control] : mControlPaneIDDicP)
        controls.push_back(control);
    return controls;
}

OSStatus CDRXV2ControlContainer::updateControlsDataPaneIDArray(
    const SNSUpdateControlInfo* info, const std::vector<platform::Ref<CDRXV2Control>>* controls)
{
    return drxStatus([&] {
        SNSUpdateControlInfo working
            = info ? *info : SNSUpdateControlInfo { nullptr, kDRXUpdateReasonShowAgain, nullptr };
        if (!working.mSenderP)
            working.mSenderP = this;
        const auto all = controls ? *controls : gerControlPaneIDs();
        // A control's failing status does not stop the others.
        for (const auto& control : all)
            if (control)
                control->updateControlData(working);
    });
}

OSStatus CDRXV2ControlContainer::updateControlsDataNSUpdateControlReason(std::int32_t reason)
{
    const SNSUpdateControlInfo info { nullptr, reason, nullptr };
    return updateControlsDataPaneIDArray(&info, nullptr);
}

OSStatus CDRXV2ControlContainer::updateControlsDataByDataChanged(
    const SNSUpdateControlInfo* info, CDRXV2DataArray* dataArray)
{
    return drxStatus([&] {
        SNSUpdateControlInfo working
            = info ? *info : SNSUpdateControlInfo { nullptr, kDRXUpdateReasonDataChanged, nullptr };
        if (!working.mSenderP)
            working.mSenderP = this;
        if (dataArray)
            working.mDataArrayP = dataArray;
        DRX_REQUIRE(working.mDataArrayP, kDRXMemFullErr);
        DRX_CHECK(updateControlsDataPaneIDArray(&working, nullptr));
    });
}
