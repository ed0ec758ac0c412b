/*
 * Describes the colour option dialog to the code that builds it: a control is looked up by its
 * tag, a preview or tab view by its class, and the answer is a pane ID, a data ID and the name of
 * the wrapper class. Once the controls exist, initializeControls pairs text fields with sliders by
 * those pane IDs. The open button derives its enabled state from the ink and matching data, and
 * the close button asks the controller for fields over their limit before it closes. The tags in
 * the table and the ID lists further down must therefore agree.
 */
#include <calderin/CDRXV2ColorControlOptionDialog.h>

#include <calderin/CDRXV2AlertPanel.h>
#include <calderin/CDRXV2ColorManagementTabViews.h>
#include <calderin/CDRXV2ColorManagementView.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2EditingEditTextField.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDEPanelObject.h>
#include <calderin/CDRXV2QRVColorPreview.h>
#include <calderin/UDRXV2Env.h>

#include <platform/core/Object.h>

namespace {

// Built on the first call and shared by later ones. The tags come back as pane IDs in
// initializeControls, so a tag changed here has to change there as well.
const std::map<std::int32_t, SDRXColorTagEntry>& dialogTagTable()
{
    static const std::map<std::int32_t, SDRXColorTagEntry> table = [] {
        std::map<std::int32_t, SDRXColorTagEntry> t;
        const auto field = [&](std::int32_t tag, DataID id) { t[tag] = { "CDRXV2EditingEditTextField", id }; };
        // Gives one data ID to several tags and leaves the class name null. Together with the
        // field call for 205, Satu ends up on 204, 205 and 206, so three controls stand on one
        // value.
        const auto byView = [&](std::initializer_list<std::int32_t> tags, DataID id) {
            for (auto tag : tags)
                t[tag] = { nullptr, id };
        };
        t[1] = { "CDRXV2CheckBox", drxDataID("HdofClSp") };
        byView({ 100 }, drxDataID("Gamm"));
        field(200, drxDataID("Brit"));
        byView({ 201 }, drxDataID("Brit"));
        field(202, drxDataID("Cont"));
        byView({ 203 }, drxDataID("Cont"));
        byView({ 204, 206 }, drxDataID("Satu"));
        field(205, drxDataID("Satu"));
        byView({ 207, 208, 210 }, drxDataID("Cyan"));
        field(209, drxDataID("Cyan"));
        byView({ 211, 212, 214 }, drxDataID("Mage"));
        field(213, drxDataID("Mage"));
        byView({ 215, 216, 218 }, drxDataID("Yell"));
        field(217, drxDataID("Yell"));
        // The buttons carry data ID 0 because they act on the dialog and edit no setting.
        t[1000] = { "CDRXV2ColorControlOptionDialogCloseButton", 0 };
        t[1001] = { "CDRXV2DialogCancelButton", 0 };
        t[9999] = { "CDRXV2ColorControlOptionDialogHelpButton", 0 };
        return t;
    }();
    return table;
}

// Text fields whose input can keep the dialog open. They are the same six that initializeControls
// links to sliders; a field added to the table but not here would not hold back the close button,
// whatever was typed into it.
constexpr std::int32_t kLimitedFields[] = { 200, 202, 205, 209, 213, 217 };

} // namespace

OSStatus CDRXV2ColorControlOptionDialogView::createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out)
{
    out = platform::makeRef<CDRXV2ColorControlOptionDialogPDEViewController>();
    return out ? kDRXNoErr : kDRXMemFullErr;
}

OSStatus CDRXV2ColorControlOptionDialogPDEViewController::getControlCreationDataByTagID(
    platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    return drxCreationDataFromColorTagTable(*this, dialogTagTable(), view, tag, record);
}

OSStatus CDRXV2ColorControlOptionDialogPDEViewController::getControlCreationDataByNSViewClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
    // The original preview has to be tested first: it is registered as a kind of
    // CDRXV2NibColorPreview, so the second test would accept it too and hand it pane 219 instead
    // of 220.
    if (dynamic_cast<CDRXV2NibColorOriginalPreview*>(view)) {
        record.mPaneID = 220;
        record.mControlClassNameP = "CDRXV2QRVColorOriginalPreview";
        return kDRXNoErr;
    }
    if (dynamic_cast<CDRXV2NibColorPreview*>(view)) {
        record.mPaneID = 219;
        record.mControlClassNameP = "CDRXV2QRVColorPreview";
        return kDRXNoErr;
    }
    return CDRXV2PDEDialogViewController::getControlCreationDataByNSViewClass(view, record);
}

OSStatus CDRXV2ColorControlOptionDialogPDEViewController::getControlCreationDataByNSTabViewClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
    // Tab views are told apart by class and get fixed pane IDs. The 101 of the advanced tab view
    // is used again in onSetupPDEViewHeightInfo, so the two must stay equal.
    if (CDRXV2ColorControlOptionTabView::isMyClassView(view)) {
        record.mPaneID = 2;
        record.mDataID = drxDataID("CMat");
        record.mControlClassNameP = "CDRXV2ColorControlOptionTabView";
        return kDRXNoErr;
    }
    if (CDRXV2AdvancedColorControlTabView::isMyClassView(view)) {
        record.mPaneID = 101;
        record.mDataID = drxDataID("ECAv");
        record.mControlClassNameP = "CDRXV2AdvancedColorControlTabView";
        return kDRXNoErr;
    }
    return CDRXV2PDEDialogViewController::getControlCreationDataByNSTabViewClass(view, record);
}

OSStatus CDRXV2ColorControlOptionDialogPDEViewController::initializeControls()
{
    // A missing container or dialog view fails the whole call, while the results of the links and
    // control states are dropped, so one refused pane does not stop the others from being set up.
    return drxStatus([&] {
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        // Field first, slider second; both sides of a pair have the same data ID in the tag table,
        // for example 200 and 201 on Brit.
        for (auto [field, slider] :
            { std::pair { 200, 201 }, { 202, 203 }, { 205, 206 }, { 209, 210 }, { 213, 214 }, { 217, 218 } })
            (void)container->linkEditTextToSliderBar(field, slider);
        if (UDRXV2Env::getOSVersion() >= 0x1060) {
            (void)container->setSubControlDataIDInfoControlState(1, 2, 10);
            (void)container->setSubControlDataIDInfoControlState(1, 1, 10);
        }
        // For state type 3 the text fields of Satu, Cyan, Mage and Yell get 10, and the other
        // listed panes on those data IDs get 9. The Brit and Cont panes, 200 to 203, are in
        // neither list.
        for (auto paneID : { 205, 209, 213, 217 })
            (void)container->setSubControlDataIDInfoControlState(paneID, 3, 10);
        for (auto paneID : { 204, 207, 211, 215, 206, 210, 214, 218 })
            (void)container->setSubControlDataIDInfoControlState(paneID, 3, 9);
        // The dialog has no swatch views of the pane's IDs; it shows no swatches.
        auto* dialog = dynamic_cast<CDRXV2PDEDialogView*>(getPDEView());
        DRX_REQUIRE(dialog, kDRXMemFullErr);
        DRX_CHECK(dialog->setDialogTitleAtPPDOptionTitleKey("NVIJUI_Dialog_ColorControlOption"));
    });
}

OSStatus CDRXV2ColorControlOptionDialogPDEViewController::onSetupPDEViewHeightInfo()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEDialogViewController::onSetupPDEViewHeightInfo());
        DRX_CHECK(drxSetupColorHeights(*this, 101, false));
    });
}

platform::ui::Rect CDRXV2ColorControlOptionDialogPDEViewController::frame() const
{
    return drxColorManagementFrame(*this);
}

bool CDRXV2ColorControlOptionDialogPDEViewController::isLimitOverInputWithEditTextControls() const
{
    return isLimitOverInputWithEditTextControlWithPaneIDs(kLimitedFields, std::size(kLimitedFields));
}

// The base class runs first, so the state set at the end is the one that stays. If either value
// cannot be read, the call fails before setEnable and the button keeps what the base class gave
// it.
OSStatus CDRXV2ColorControlOptionDialogOpenButton::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2DialogOpenButton::updateControlData(info));
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        std::int64_t matching = 0;
        std::int64_t ink = 0;
        DRX_CHECK(data->getDataByDataID(drxDataID("CMat"), matching));
        DRX_CHECK(data->getDataByDataID(drxDataID("Ink_"), ink));
        bool enable = true;
        // Ink is decided before matching: with Ink_ 5 and CMat 3 the button is disabled without
        // asking the data manager. With another ink, CMat 3 leaves the answer to
        // isColorControlEnableOnNCA, and other values enable it.
        if (ink == 5)
            enable = false;
        else if (matching == 3)
            enable = data->isColorControlEnableOnNCA();
        DRX_CHECK(setEnable(enable));
    });
}

// Null when the button sits in a dialog with a different controller; onClicked then closes without
// a limit check.
CDRXV2ColorControlOptionDialogPDEViewController*
CDRXV2ColorControlOptionDialogCloseButton::getColorControlOptionDialogViewController() const
{
    return dynamic_cast<CDRXV2ColorControlOptionDialogPDEViewController*>(getPDEDialogViewController());
}

OSStatus CDRXV2ColorControlOptionDialogCloseButton::onClicked(platform::ui::UIObject* sender)
{
    auto* controller = getColorControlOptionDialogViewController();
    if (!controller || !controller->isLimitOverInputWithEditTextControls())
        return CDRXV2DialogCloseButton::onClicked(sender);
    // The dialog stays open here, since the base class's onClicked is not reached; the two keys
    // name the texts of the alert.
    return refuseCloseOverLimit("NVIJUI_Alert_OverConfigurationRange", "NVIJUI_Alert_ChangeConfiguration");
}

OSStatus CDRXV2ColorControlOptionDialogHelpButton::onClicked(platform::ui::UIObject*)
{
    return showHelpOfDialog(2);
}
