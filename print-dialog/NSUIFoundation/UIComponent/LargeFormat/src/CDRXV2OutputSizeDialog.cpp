/*
 * Drives the output size dialog: it ties the layout's numbered views to control classes and
 * settings, passes clicks on to the panel that opened it, and keeps it open while an entered size
 * is over its limit. The view creates its controller, and the controller answers for each tag from
 * one fixed table. The close button asks that controller about the limit before letting the normal
 * close run.
 */
#include <calderin/CDRXV2OutputSizeDialog.h>

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDEPanelObject.h>
#include <calderin/CDRXV2SizeEditControls.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <map>
#include <utility>

namespace {

// Holds bare pointers, which is sound because the table fills them with string literals that live
// as long as the program.
struct DialogTag {
    const char* className; // none: the class follows from the layout view's own class
    const char* code;      // none: no setting
};

const std::map<std::int32_t, DialogTag>& dialogTagTable()
{
    // Tags 102, 104, 106 and 107 share "ESizePer": width, height, percentage and stepper are four
    // controls on one stored setting. "ESizeTyp" is shared likewise by the tag 101 control and the
    // unit fields.
    static const std::map<std::int32_t, DialogTag> table = {
        { 101, { nullptr, "ESizeTyp" } },
        { 102, { "CDRXV2SizeWidthEditTextField", "ESizePer" } },
        { 103, { "CDRXV2SizeWidthUnitTextField", "ESizeTyp" } },
        { 104, { "CDRXV2SizeHeightEditTextField", "ESizePer" } },
        { 105, { "CDRXV2SizeHeightUnitTextField", "ESizeTyp" } },
        { 106, { "CDRXV2SizePercentageEditTextField", "ESizePer" } },
        { 107, { "CDRXV2SizePercentageStepper", "ESizePer" } },
        { 108, { "CDRXV2SizePercentageUnitTextField", "ESizeTyp" } },
        { 1000, { "CDRXV2DialogCancelButton", nullptr } },
        { 1001, { "CDRXV2OutputSizeDialogCloseButton", nullptr } },
        { 9999, { "CDRXV2OutputSizeDialogHelpButton", nullptr } },
    };
    return table;
}

// The size field of each size type ("ESizeTyp" 0 width, 1 height, 2 percentage).
constexpr std::int32_t kSizeFieldOfType[] = { 102, 104, 106 };

} // namespace

OSStatus CDRXV2OutputSizeDialogView::createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out)
{
    out = platform::makeRef<CDRXV2OutputSizeDialogPDEViewController>();
    return out ? kDRXNoErr : kDRXMemFullErr;
}

// An unknown tag is an error. A table entry without a code gets data ID 0, and one without a class
// name, as with tag 101, has its class worked out from the view itself.
OSStatus CDRXV2OutputSizeDialogPDEViewController::getControlCreationDataByTagID(
    platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    return drxStatus([&] {
        const auto found = dialogTagTable().find(tag);
        DRX_REQUIRE(found != dialogTagTable().end(), kDRXParamErr);
        record.mDataID = found->second.code ? UDRXV2DataTranslation::getDataIDFromString(found->second.code) : 0;
        if (found->second.className)
            record.mControlClassNameP = found->second.className;
        else
            DRX_CHECK(getControlCreationDataByClass(view, record));
    });
}

OSStatus CDRXV2OutputSizeDialogPDEViewController::initializeControls()
{
    return drxStatus([&] {
        // The base class sets up its controls first; the title is then set on the dialog view, and
        // a view of another type makes the setup fail.
        DRX_CHECK(CDRXV2PDEDialogViewController::initializeControls());
        auto* dialog = dynamic_cast<CDRXV2PDEDialogView*>(getPDEView());
        DRX_REQUIRE(dialog, kDRXMemFullErr);
        DRX_CHECK(dialog->setDialogTitleAtPPDOptionTitleKey("NVIJUI_Dialog_OutputSize"));
    });
}

// The dialog handles the click first and then forwards it, so that the parent panel can follow the
// change. An error in the first step stops the forwarding; a dialog without a parent simply ends
// there.
OSStatus CDRXV2OutputSizeDialogPDEViewController::onControlClicked(CDRXV2Control* control, CDRXV2DataArray* dataArray)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEDialogViewController::onControlClicked(control, dataArray));
        auto* dialog = dynamic_cast<CDRXV2PDEDialogView*>(getPDEView());
        auto* parent = dialog ? dialog->getParentPDEViewController() : nullptr;
        if (parent)
            DRX_CHECK(parent->onControlClicked(control, dataArray));
    });
}

// True only when "ExpaPage" and "ExpaPurp" are both 1 and the field of the current size type is
// over its limit. A missing manager or a failed read gives false, so closing is not held up for
// want of data.
bool CDRXV2OutputSizeDialogPDEViewController::isLimitOverInputWithExpandSizeControls() const
{
    auto* data = getPDEDataManager();
    if (!data)
        return false;
    std::int64_t page = 0;
    std::int64_t purpose = 0;
    std::int64_t type = 0;
    if (data->getDataByDataID(drxDataID("ExpaPage"), page) != kDRXNoErr
        || data->getDataByDataID(drxDataID("ExpaPurp"), purpose) != kDRXNoErr || page != 1 || purpose != 1)
        return false;
    // The type is used as an array index below, so it must lie in 0 to 2. Type 1, for instance,
    // picks field 104, the height.
    if (data->getDataByDataID(drxDataID("ESizeTyp"), type) != kDRXNoErr || type < 0
        || type >= static_cast<std::int64_t>(std::size(kSizeFieldOfType)))
        return false;
    return isLimitOverInputWithExpandSizeControl(kSizeFieldOfType[type]);
}

bool CDRXV2OutputSizeDialogPDEViewController::isLimitOverInputWithExpandSizeControl(std::int32_t paneID) const
{
    // The base method takes an array of pane IDs; the address of the parameter with a count of 1
    // serves as an array of one.
    return isLimitOverInputWithEditTextControlWithPaneIDs(&paneID, 1, "CDRXV2SizePercentageEditTextField");
}

// Null when the button sits in a dialog run by another kind of controller; onClicked then closes
// as usual.
CDRXV2OutputSizeDialogPDEViewController* CDRXV2OutputSizeDialogCloseButton::getOutputSizeDialogViewController() const
{
    return dynamic_cast<CDRXV2OutputSizeDialogPDEViewController*>(getPDEDialogViewController());
}

OSStatus CDRXV2OutputSizeDialogCloseButton::onClicked(platform::ui::UIObject* sender)
{
    auto* controller = getOutputSizeDialogViewController();
    if (!controller || !controller->isLimitOverInputWithExpandSizeControls())
        return CDRXV2DialogCloseButton::onClicked(sender);
    // The base onClicked is not called on this path, so the normal close does not run and the user
    // is given the two alert texts instead.
    return refuseCloseOverLimit("NVIJUI_Alert_OverPrintableSize", "NVIJUI_Alert_ChangeOutputSize");
}

OSStatus CDRXV2OutputSizeDialogHelpButton::onClicked(platform::ui::UIObject*)
{
    return showHelpOfDialog(6);
}
