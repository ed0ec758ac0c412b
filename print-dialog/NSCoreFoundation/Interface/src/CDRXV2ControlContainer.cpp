#include <calderin/CDRXV2ControlContainer.h>

#include <calderin/CDRXV2ConformButtonStateMatrix.h>
#include <calderin/CDRXV2ImageView.h>
#include <calderin/CDRXV2MessageTextField.h>
#include <calderin/CDRXV2PDEPanelObject.h>
#include <calderin/CDRXV2PDEViewController.h>
#include <calderin/CDRXV2SegmentedControl.h>
#include <calderin/CDRXV2Slider.h>
#include <calderin/CDRXV2Stepper.h>
#include <calderin/CDRXV2SystemIconImageView.h>
#include <calderin/CDRXV2TabView.h>
#include <calderin/UDRXV2View.h>

void CDRXV2ControlContainer::initializeClass_CDRXControlContainer()
{
    mPDEViewControllerP = nullptr;
    mControlPaneIDDicP.clear();
    mControlHashIDDicP.clear();
}

void CDRXV2ControlContainer::cleanUpClass_CDRXControlContainer()
{
    // The registers are the controls' only owners here: clearing them releases the controls.
    mControlPaneIDDicP.clear();
    mControlHashIDDicP.clear();
}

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
        const auto subviews = UDRXV2View::getSubViews(view.get());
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

OSStatus CDRXV2ControlContainer::setupControlCreationData(
    const platform::ui::View* view, CDRXV2Control* parentControl, SNSControlCreationData& record)
{
    record = SNSControlCreationData {};
    record.mParentControlP = parentControl;
    record.mPaneID = view ? static_cast<std::int32_t>(view->tag()) : 0;
    record.mDataID = 0;
    return kDRXNoErr;
}

OSStatus CDRXV2ControlContainer::createControl(const std::shared_ptr<platform::ui::View>& view,
    CDRXV2Control* parentControl, platform::Ref<CDRXV2Control>& outControl)
{
    outControl = nullptr;
    return drxStatus([&] {
        DRX_REQUIRE(mPDEViewControllerP, kDRXMemFullErr);
        SNSControlCreationData record;
        DRX_CHECK(setupControlCreationData(view.get(), parentControl, record));
        DRX_CHECK(mPDEViewControllerP->getControlCreationData(view.get(), record));
        auto control = CDRXV2Control::createControl(record.mControlClassNameP);
        if (!control) {
            // A class name no wrapper has costs that view its special wrapper, not the whole pane.
            DRX_CHECK(mPDEViewControllerP->resetControlCreationData(record));
            DRX_CHECK(mPDEViewControllerP->getControlCreationDataByClass(view.get(), record));
            control = CDRXV2Control::createControl(record.mControlClassNameP);
        }
        // A class rule may name such a class too, and a tag row may name a wrapper for a view of another
        // kind (a popup's for a button): the plain view wrapper still keeps the pane ID and setting, and
        // the rest of the pane is built.
        if (!control || !control->isNibViewOfMyKind(view.get())) {
            record.mControlClassNameP = "CDRXV2View";
            control = CDRXV2Control::createControl(record.mControlClassNameP);
        }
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
        DRX_REQUIRE(!mControlHashIDDicP.count(view), kDRXParamErr);
        // A pane ID taken already keeps its first control; the later one is still found by its view.
        if (paneID > 0)
            mControlPaneIDDicP.emplace(paneID, control);
        mControlHashIDDicP.emplace(view, control);
    });
}

OSStatus CDRXV2ControlContainer::closeFloatWindows()
{
    OSStatus status = kDRXNoErr;
    for (const auto& [view, control] : mControlHashIDDicP)
        if (control && control->getFloatWindowController() && control->closeFloatWindow() != kDRXNoErr)
            status = kDRXParamErr;
    return status;
}

bool CDRXV2ControlContainer::findControl(std::int32_t paneID, platform::Ref<CDRXV2Control>& outControl) const
{
    auto found = mControlPaneIDDicP.find(paneID);
    if (found == mControlPaneIDDicP.end())
        return false;
    outControl = found->second;
    return true;
}

bool CDRXV2ControlContainer::findControlWithKindOfClass(
    std::int32_t paneID, std::string_view className, platform::Ref<CDRXV2Control>& outControl) const
{
    platform::Ref<CDRXV2Control> control;
    if (!findControl(paneID, control) || !control->isControlKindOfClass(className)) {
        outControl = nullptr;
        return false;
    }
    outControl = std::move(control);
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

CDRXV2EventHandler* CDRXV2ControlContainer::getEventHandler() const
{
    return mPDEViewControllerP ? mPDEViewControllerP->getEventHandler() : nullptr;
}

CDRXV2PDEPanelObject* CDRXV2ControlContainer::getPDEPanelObject() const
{
    return mPDEViewControllerP ? mPDEViewControllerP->getPDEPanelObject() : nullptr;
}

CDRXV2CocoaPDESystem* CDRXV2ControlContainer::getPDESystem() const
{
    return mPDEViewControllerP ? mPDEViewControllerP->getPDESystem() : nullptr;
}

std::uint32_t CDRXV2ControlContainer::getMachinePluginType() const
{
    auto* panel = getPDEPanelObject();
    return panel ? panel->getMachinePluginType() : 0;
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

OSStatus CDRXV2ControlContainer::updateControlsDataControl(std::int32_t reason, CDRXV2Control* control)
{
    return drxStatus([&] {
        DRX_REQUIRE(control, kDRXParamErr);
        SNSUpdateControlInfo info { this, reason, nullptr };
        DRX_CHECK(control->updateControlData(info));
    });
}

template <class T>
platform::Ref<T> CDRXV2ControlContainer::requireControl(std::int32_t paneID, std::string_view className) const
{
    platform::Ref<CDRXV2Control> control;
    DRX_REQUIRE(findControlWithKindOfClass(paneID, className, control), kDRXParamErr);
    // A class registered under the name but not made from its C++ class cannot be bound.
    auto typed = platform::Ref<T>::retained(dynamic_cast<T*>(control.get()));
    DRX_REQUIRE(typed, kDRXParamErr);
    return typed;
}

template <class Entry, class Single>
OSStatus CDRXV2ControlContainer::forEachEntry(const Entry* entries, std::size_t count, Single&& single)
{
    if (count == 0)
        return kDRXNoErr;
    if (!entries)
        return kDRXParamErr;
    bool failed = false;
    for (std::size_t i = 0; i < count; ++i)
        failed = single(entries[i]) != kDRXNoErr || failed;
    return failed ? kDRXParamErr : kDRXNoErr;
}

OSStatus CDRXV2ControlContainer::setSubControlDataID(std::int32_t paneID, DataID dataID)
{
    return drxStatus([&] {
        auto* info = requireControl<CDRXV2Control>(paneID, "CDRXV2Control")->getControlDataIDInfo();
        DRX_REQUIRE(info, kDRXParamErr);
        info->setDataIDInfoDataID(dataID);
    });
}

OSStatus CDRXV2ControlContainer::setSubControlDataIDInfoControlState(
    std::int32_t paneID, std::uint32_t stateType, std::uint32_t state)
{
    return drxStatus([&] {
        DRX_REQUIRE(stateType < CDRXV2ControlDataIDInfo::kStateTypeCount, kDRXParamErr);
        auto* info = requireControl<CDRXV2Control>(paneID, "CDRXV2Control")->getControlDataIDInfo();
        DRX_REQUIRE(info, kDRXParamErr);
        info->setDataIDInfoControlState(stateType, state);
    });
}

OSStatus CDRXV2ControlContainer::setSubControlDataIDInfoControlStateWithPaneIDs(
    const std::int32_t* paneIDs, std::size_t count, std::uint32_t stateType, std::uint32_t state)
{
    return forEachEntry(paneIDs, count,
        [&](std::int32_t paneID) { return setSubControlDataIDInfoControlState(paneID, stateType, state); });
}

OSStatus CDRXV2ControlContainer::linkEditTextToSliderBar(std::int32_t textFieldPaneID, std::int32_t sliderPaneID)
{
    return drxStatus([&] {
        auto textField = requireControl<CDRXV2TextField>(textFieldPaneID, "CDRXV2TextField");
        requireControl<CDRXV2Slider>(sliderPaneID, "CDRXV2Slider")->setLinkTextField(textField);
    });
}

OSStatus CDRXV2ControlContainer::linkEditTextToLittleArrows(std::int32_t textFieldPaneID, std::int32_t stepperPaneID)
{
    return drxStatus([&] {
        auto textField = requireControl<CDRXV2TextField>(textFieldPaneID, "CDRXV2TextField");
        requireControl<CDRXV2Stepper>(stepperPaneID, "CDRXV2Stepper")->setLinkTextField(textField);
    });
}

OSStatus CDRXV2ControlContainer::linkImageViewToMessageTextField(
    std::int32_t imageViewPaneID, std::int32_t messageTextFieldPaneID)
{
    return drxStatus([&] {
        auto imageView = requireControl<CDRXV2ImageView>(imageViewPaneID, "CDRXV2ImageView");
        requireControl<CDRXV2MessageTextField>(messageTextFieldPaneID, "CDRXV2MessageTextField")
            ->setLinkImageView(imageView);
    });
}

OSStatus CDRXV2ControlContainer::attachSegmentedControlToTabView(
    std::int32_t segmentedControlPaneID, std::int32_t tabViewPaneID)
{
    return drxStatus([&] {
        auto segmented = requireControl<CDRXV2SegmentedControl>(segmentedControlPaneID, "CDRXV2SegmentedControl");
        auto tabView = requireControl<CDRXV2TabView>(tabViewPaneID, "CDRXV2TabView");
        DRX_CHECK(segmented->setAttachedTabView(tabView));
    });
}

OSStatus CDRXV2ControlContainer::linkEditTextToSliderBarCount(const SNSPaneIDAndNSPaneIDPair* pairs, std::size_t count)
{
    return forEachEntry(pairs, count,
        [&](const SNSPaneIDAndNSPaneIDPair& pair) { return linkEditTextToSliderBar(pair.mPaneID, pair.mTargetPaneID); });
}

OSStatus CDRXV2ControlContainer::linkEditTextToLittleArrowsCount(const SNSPaneIDAndNSPaneIDPair* pairs, std::size_t count)
{
    return forEachEntry(pairs, count, [&](const SNSPaneIDAndNSPaneIDPair& pair) {
        return linkEditTextToLittleArrows(pair.mPaneID, pair.mTargetPaneID);
    });
}

OSStatus CDRXV2ControlContainer::setSubImageViewControlImage(std::int32_t paneID, std::string_view imageFileName)
{
    return drxStatus([&] {
        DRX_CHECK(requireControl<CDRXV2ImageView>(paneID, "CDRXV2ImageView")
                      ->setImageByFileNameWithSystemBundle(imageFileName));
    });
}

OSStatus CDRXV2ControlContainer::setSubImageViewControlImageCount(const SNSPaneIDAndNSStringPair* pairs, std::size_t count)
{
    return forEachEntry(pairs, count,
        [&](const SNSPaneIDAndNSStringPair& pair) { return setSubImageViewControlImage(pair.mPaneID, pair.mStringP); });
}

OSStatus CDRXV2ControlContainer::setSubSystemIconImageViewControlIcon(std::int32_t paneID, std::uint32_t osType)
{
    return drxStatus([&] {
        DRX_CHECK(requireControl<CDRXV2SystemIconImageView>(paneID, "CDRXV2SystemIconImageView")->setSystemIcon(osType));
    });
}

OSStatus CDRXV2ControlContainer::setSubConformButtonStateMatrixConformButtonStateControl(
    std::int32_t matrixPaneID, std::int32_t buttonPaneID, std::uint32_t conformButtonStateType)
{
    return drxStatus([&] {
        auto matrix = requireControl<CDRXV2ConformButtonStateMatrix>(matrixPaneID, "CDRXV2ConformButtonStateMatrix");
        auto button = requireControl<CDRXV2Button>(buttonPaneID, "CDRXV2Button");
        DRX_CHECK(matrix->setConformButtonStateControl(button));
        DRX_CHECK(matrix->setConformButtonStateType(conformButtonStateType));
    });
}

OSStatus CDRXV2ControlContainer::setChangeTextColorConformControlEnableStateTextField(std::int32_t paneID, bool state)
{
    return drxStatus([&] {
        DRX_CHECK(requireControl<CDRXV2TextField>(paneID, "CDRXV2TextField")
                      ->setChangeTextColorConformControlEnableState(state));
    });
}

OSStatus CDRXV2ControlContainer::setChangeTextColorConformControlEnableStateTextFieldCountState(
    const std::int32_t* paneIDs, std::size_t count, bool state)
{
    return forEachEntry(paneIDs, count,
        [&](std::int32_t paneID) { return setChangeTextColorConformControlEnableStateTextField(paneID, state); });
}
