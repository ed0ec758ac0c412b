/*
 * Builds the paper configuration dialogs and the hard disk setting dialog from tables that tie
 * each pane tag to a control class and a data code. Each dialog view creates its own controller;
 * the controller answers requests for control data from its table, then links, adjusts and titles
 * the dialog once the base class has initialized the controls. The multi-ink controller extends
 * the plain one with a second table. The close button asks the controller whether an entered value
 * is over its limit before it lets the dialog close.
 */
#include <calderin/CDRXV2PaperConfigurationDialogView.h>

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2HDDSettingDialogView.h>
#include <calderin/UDRXV2PaneTagTable.h>

namespace {

// Tags are the link between the layout and this code. The linking in initializeControls and the
// list in kCheckedFields use the same numbers, so a tag changed here has to change there too. A
// field and its partner share one data code, as tags 1 and 2 do with IkDt.
constexpr SNSPaneTagRow plainTable[] = {
    { { 1 }, nullptr, "IkDt" },
    { { 2 }, "CDRXV2EditingEditTextField", "IkDt" },
    { { 3 }, nullptr, "DrTm" },
    { { 4 }, "CDRXV2EditingEditTextField", "DrTm" },
    { { 5 }, nullptr, "PaFd" },
    { { 6 }, "CDRXV2EditingEditTextField", "PaFd" },
    { { 7 }, "CDRXV2EditingEditTextField", "Thck" },
    { { 8 }, nullptr, "Thck" },
    { { 9 }, nullptr, "Suct" },
    { { 10 }, "CDRXV2DefaultButton", nullptr },
    { { 11 }, nullptr, "CCnt" },
    { { 12 }, nullptr, "PGDt" },
    { { 13 }, nullptr, "Role" },
    { { 14 }, nullptr, "GPPc" },
    { { 15 }, nullptr, "RpTn" },
    { { 16 }, nullptr, "BPDT" },
    { { 17 }, "CDRXV2EditingEditTextField", "BPDT" },
    { { 1000 }, "CDRXV2PaperConfigurationDialogCloseButton", nullptr },
    { { 1001 }, "CDRXV2DialogCancelButton", nullptr },
    { { 9999 }, "CDRXV2PaperConfigurationDialogHelpButton", nullptr },
};

// What the multi-ink dialogs add to the plain table.
constexpr SNSPaneTagRow inkDutyTable[] = {
    { { 18, 19, 22 }, nullptr, "BlckIkDt" },
    { { 20, 21, 23 }, nullptr, "ColrIkDt" },
};

// These are the tags of all the CDRXV2EditingEditTextField rows in plainTable. An edit field added
// there but not here would escape the limit check made on closing.
constexpr std::int32_t kCheckedFields[] = { 2, 4, 17, 6, 7 };

// The tag numbers count within one dialog only: tag 2 is a check box here and an edit field in
// plainTable.
constexpr SNSPaneTagRow hddTable[] = {
    { { 1 }, nullptr, "HDPrntMd" },
    { { 2 }, "CDRXV2CheckBox", "HDPrSeFi" },
    { { 1000 }, "CDRXV2DialogCloseButton", nullptr },
    { { 1001 }, "CDRXV2DialogCancelButton", nullptr },
    { { 9999 }, "CDRXV2HDDSettingDialogHelpButton", nullptr },
};

// Works only when the controller's view is a CDRXV2PDEDialogView; with another view or none it
// returns kDRXMemFullErr and sets no title.
OSStatus titleDialog(CDRXV2PDEViewController& controller, const char* key)
{
    return drxStatus([&] {
        auto* dialog = dynamic_cast<CDRXV2PDEDialogView*>(controller.getPDEView());
        DRX_REQUIRE(dialog, kDRXMemFullErr);
        DRX_CHECK(dialog->setDialogTitleAtPPDOptionTitleKey(key));
    });
}

} // namespace

OSStatus CDRXV2PaperConfigurationDialogView::createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out)
{
    return drxMakeRef<CDRXV2PaperConfigurationDialogPDEViewController>(out);
}

OSStatus CDRXV2PaperConfigurationMultiInkDialogView::createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out)
{
    return drxMakeRef<CDRXV2PaperConfigurationMultiInkDialogPDEViewController>(out);
}

OSStatus CDRXV2PaperConfigurationMonoInkDialogView::createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out)
{
    return drxMakeRef<CDRXV2PaperConfigurationMonoInkDialogPDEViewController>(out);
}

OSStatus CDRXV2PaperConfigurationDialogPDEViewController::getControlCreationDataByTagID(
    platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    return UDRXV2PaneTagTable::fillControlCreationData(*this, plainTable, view, tag, record);
}

// The base class goes first, so that the controls exist before they are linked by tag. Failed
// links are ignored and leave the dialog usable, while a failure to set the title is returned.
OSStatus CDRXV2PaperConfigurationDialogPDEViewController::initializeControls()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEDialogViewController::initializeControls());
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        // Each pair names the edit field first and its slider second: { 17, 16 } ties field 17 to
        // slider 16, which share the code BPDT. Field 7 is tied to little arrows instead of a
        // slider.
        for (const auto& [field, slider] :
            { std::pair { 2, 1 }, std::pair { 4, 3 }, std::pair { 17, 16 }, std::pair { 6, 5 } })
            (void)container->linkEditTextToSliderBar(field, slider);
        (void)container->linkEditTextToLittleArrows(7, 8);
        UDRXV2PaneTagTable::applyStates(*container, { { { 14 }, 3, 9 }, { { 14 }, 2, 9 } });
        DRX_CHECK(titleDialog(*this, "NVIJUI_Dialog_PaperConfiguration"));
    });
}

bool CDRXV2PaperConfigurationDialogPDEViewController::isLimitOverInputWithEditTextControls() const
{
    return isLimitOverInputWithEditTextControlWithPaneIDs(kCheckedFields, std::size(kCheckedFields));
}

OSStatus CDRXV2PaperConfigurationMultiInkDialogPDEViewController::getControlCreationDataByTagID(
    platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    // The ink duty rows are tried first and everything else falls through to the plain table. Tag
    // 19 finds the BlckIkDt row here, while tag 7 is answered by the base class.
    if (UDRXV2PaneTagTable::findRow(inkDutyTable, tag))
        return UDRXV2PaneTagTable::fillControlCreationData(*this, inkDutyTable, view, tag, record);
    return CDRXV2PaperConfigurationDialogPDEViewController::getControlCreationDataByTagID(view, tag, record);
}

OSStatus CDRXV2PaperConfigurationMultiInkDialogPDEViewController::initializeControls()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PaperConfigurationDialogPDEViewController::initializeControls());
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        // The two groups together cover the six tags of inkDutyTable, so a tag added there needs a
        // place here if it is to get a state as well.
        UDRXV2PaneTagTable::applyStates(*container, { { { 19, 21 }, 3, 10 }, { { 22, 18, 23, 20 }, 3, 9 } });
    });
}

// Gives null when the button sits in a dialog with a different controller, and onClicked then
// closes without a limit check.
CDRXV2PaperConfigurationDialogPDEViewController*
CDRXV2PaperConfigurationDialogCloseButton::getPaperConfigurationDialogViewController() const
{
    return dynamic_cast<CDRXV2PaperConfigurationDialogPDEViewController*>(getPDEDialogViewController());
}

OSStatus CDRXV2PaperConfigurationDialogCloseButton::onClicked(platform::ui::UIObject* sender)
{
    auto* controller = getPaperConfigurationDialogViewController();
    // Only a controller that reports a value over its limit stops the normal close. In that case
    // the base class's onClicked is not called, and the result of the refusal is returned.
    if (!controller || !controller->isLimitOverInputWithEditTextControls())
        return CDRXV2DialogCloseButton::onClicked(sender);
    return refuseCloseOverLimit("NVIJUI_Alert_OverConfigurationRange", "NVIJUI_Alert_ChangeConfiguration");
}

OSStatus CDRXV2HDDSettingDialogView::createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out)
{
    return drxMakeRef<CDRXV2HDDSettingDialogPDEViewController>(out);
}

OSStatus CDRXV2HDDSettingDialogPDEViewController::getControlCreationDataByTagID(
    platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    return UDRXV2PaneTagTable::fillControlCreationData(*this, hddTable, view, tag, record);
}

OSStatus CDRXV2HDDSettingDialogPDEViewController::initializeControls()
{
    return drxStatus([&] {
        // The base class has to succeed first; if it fails, the title is not set.
        DRX_CHECK(CDRXV2PDEDialogViewController::initializeControls());
        DRX_CHECK(titleDialog(*this, "NVIJUI_Dialog_HDDSetting"));
    });
}
