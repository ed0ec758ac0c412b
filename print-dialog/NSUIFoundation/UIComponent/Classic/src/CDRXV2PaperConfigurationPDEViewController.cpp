/*
 * Sets up the paper configuration pane. A table turns a nib tag into a control class and a setting
 * code, and a later pass joins the controls that edit one setting together. Creation has to come
 * first, since the linking looks controls up in the finished container by the same tags.
 */
#include <calderin/CDRXV2PaperConfigurationPDEViewController.h>

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/UDRXV2PaneTagTable.h>

namespace {

// A row holds the tags, an optional class name and an optional setting code. Tags in one row share
// the setting: 1 and 2 both carry "IkDt", which is why initializeControls links field 2 to slider
// 1.
constexpr SNSPaneTagRow tagTable[] = {
    { { 1, 2 }, nullptr, "IkDt" },
    { { 3, 4 }, nullptr, "DrTm" },
    { { 5, 6 }, nullptr, "PaFd" },
    { { 7, 8 }, nullptr, "Thck" },
    { { 9 }, nullptr, "Suct" },
    { { 10 }, "CDRXV2DefaultButton", nullptr },
    { { 11 }, nullptr, "CCnt" },
    { { 12 }, nullptr, "PGDt" },
    { { 13 }, nullptr, "Role" },
    { { 14 }, nullptr, "GPPc" },
    { { 15 }, nullptr, "RpTn" },
    { { 16, 17 }, nullptr, "BPDT" },
    { { 18 }, "CDRXV2CheckBox", "RpMg" },
    { { 19 }, "CDRXV2EditingEditTextField", "RMLe" },
    { { 20 }, nullptr, "RMLe" },
    { { 21 }, nullptr, "BPRM" },
};

} // namespace

OSStatus CDRXV2PaperConfigurationView::createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController)
{
    return drxMakeRef<CDRXV2PaperConfigurationPDEViewController>(outController);
}

OSStatus CDRXV2PaperConfigurationPDEViewController::getControlCreationDataByTagID(
    platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    return UDRXV2PaneTagTable::fillControlCreationData(*this, tagTable, view, tag, record);
}

OSStatus CDRXV2PaperConfigurationPDEViewController::initializeControls()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEViewController::initializeControls());
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        // Each link stands alone: a pair missing from the nib fails only itself.
        for (const auto& [field, slider] :
            { std::pair { 2, 1 }, std::pair { 4, 3 }, std::pair { 17, 16 }, std::pair { 6, 5 } })
            container->linkEditTextToSliderBar(field, slider);
        container->linkEditTextToLittleArrows(7, 8);
        UDRXV2PaneTagTable::applyStates(*container, { { { 14, 19, 20 }, 3, 9 }, { { 14, 19, 20 }, 2, 9 } });
    });
}
