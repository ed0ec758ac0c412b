/*
 * Supplies the controller of the expansion dialog and sets up its controls. The tag table turns
 * nib tags into control records; initializeControls lets the base run first, then applies the
 * control states, loads the two pictures and sets the dialog title.
 */
#include <calderin/CDRXV2ExpansionDialogView.h>

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2ImageView.h>
#include <calderin/UDRXV2PaneTagTable.h>

namespace {

constexpr SNSPaneTagRow expansionDialogTable[] = {
    { { 100, 105 }, nullptr, "exmg" },
    { { 101 }, nullptr, "OMAL" },
    { { 102, 103 }, nullptr, nullptr },
    { { 104 }, "CDRXV2MarginAlertTextField", "ExMgnAlK" },
    { { 1000 }, "CDRXV2DialogCloseButton", nullptr },
    { { 1001 }, "CDRXV2DialogCancelButton", nullptr },
    { { 9999 }, "CDRXV2ExpansionDialogHelpButton", nullptr },
};

} // namespace

OSStatus CDRXV2ExpansionDialogView::createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out)
{
    return drxMakeRef<CDRXV2ExpansionDialogPDEViewController>(out);
}

OSStatus CDRXV2ExpansionDialogPDEViewController::getControlCreationDataByTagID(
    platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    return UDRXV2PaneTagTable::fillControlCreationData(*this, expansionDialogTable, view, tag, record);
}

OSStatus CDRXV2ExpansionDialogPDEViewController::initializeControls()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEDialogViewController::initializeControls());
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        UDRXV2PaneTagTable::applyStates(*container, { { { 100, 101, 105 }, 3, 9 } });
        for (const auto& [paneID, picture] : { std::pair { 102, "ExpansionMin.png" }, std::pair { 103, "ExpansionMax.png" } }) {
            platform::Ref<CDRXV2Control> found;
            // A layout may lack either picture view: a pane ID that finds no CDRXV2ImageView is
            // skipped, whereas a picture that fails to load ends the setup with its error.
            if (!container->findControlWithKindOfClass(paneID, "CDRXV2ImageView", found))
                continue;
            // The cast is unchecked and rests on the class name given to the lookup above.
            DRX_CHECK(static_cast<CDRXV2ImageView*>(found.get())->setImageByFileNameWithSystemBundle(picture));
        }
        auto* dialog = dynamic_cast<CDRXV2PDEDialogView*>(getPDEView());
        // The title can only be set on a dialog view, so another kind of view fails with
        // kDRXMemFullErr.
        DRX_REQUIRE(dialog, kDRXMemFullErr);
        DRX_CHECK(dialog->setDialogTitleAtPPDOptionTitleKey("NVIJUI_Dialog_Expansion"));
    });
}
