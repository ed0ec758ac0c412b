// The classes of the large-format page-layout and extension-setting panes, their dialogs and the panes'
// caution icons enter the wrapper and layout class registries when the framework loads.
#include <calderin/CDRXV2ExpansionDialogView.h>
#include <calderin/CDRXV2HDDSettingDialogView.h>
#include <calderin/CDRXV2LFPAlertSystemIconImageViews.h>
#include <calderin/CDRXV2LFPV2_ExtensionSettingPDEViewController.h>
#include <calderin/CDRXV2LFPV2_PageLayoutOptionPDEViewController.h>
#include <calderin/CDRXV2PaperConfigurationDialogView.h>

#include <platform/ui/ClassRegistry.h>

namespace {

template <class T> void addControl(const char* name, const char* base)
{
    CDRXV2Control::registerControlClass(
        name, base, [] { return platform::Ref<CDRXV2Control>(platform::makeRef<T>()); });
}

[[maybe_unused]] const bool registered = [] {
    addControl<CDRXV2LFPV2RollPaperOptionTabView>("CDRXV2LFPV2RollPaperOptionTabView", "CDRXV2TabView");
    addControl<CDRXV2LFPV2HDDOptionTabView>("CDRXV2LFPV2HDDOptionTabView", "CDRXV2TabView");
    addControl<CDRXV2LFPV2PaperConfigurationTabView>("CDRXV2LFPV2PaperConfigurationTabView", "CDRXV2TabView");
    addControl<CDRXV2BorderlessPrintingTabView>("CDRXV2BorderlessPrintingTabView", "CDRXV2TabView");
    addControl<CDRXV2ExpansionTabView>("CDRXV2ExpansionTabView", "CDRXV2TabView");
    addControl<CDRXV2HDDSettingDialogOpenButton>("CDRXV2HDDSettingDialogOpenButton", "CDRXV2DialogOpenButton");
    addControl<CDRXV2PaperConfigurationDialogCloseButton>(
        "CDRXV2PaperConfigurationDialogCloseButton", "CDRXV2DialogCloseButton");
    addControl<CDRXV2PaperConfigurationDialogHelpButton>("CDRXV2PaperConfigurationDialogHelpButton", "CDRXV2HelpButton");
    addControl<CDRXV2HDDSettingDialogHelpButton>("CDRXV2HDDSettingDialogHelpButton", "CDRXV2HelpButton");
    addControl<CDRXV2ExpansionDialogHelpButton>("CDRXV2ExpansionDialogHelpButton", "CDRXV2HelpButton");
    addControl<CDRXV2PaperSourceAlertSystemIconImageView>(
        "CDRXV2PaperSourceAlertSystemIconImageView", "CDRXV2SystemIconImageView");
    addControl<CDRXV2RollPaperWidthAlertSystemIconImageView>(
        "CDRXV2RollPaperWidthAlertSystemIconImageView", "CDRXV2SystemIconImageView");
    addControl<CDRXV2PaperSourcePaperInfoAlertSystemIconImageView>(
        "CDRXV2PaperSourcePaperInfoAlertSystemIconImageView", "CDRXV2SystemIconImageView");
    addControl<CDRXV2OutputSizeAlertSystemIconImageView>(
        "CDRXV2OutputSizeAlertSystemIconImageView", "CDRXV2SystemIconImageView");
    addControl<CDRXV2FeedSourceAlertSystemIconImageView>(
        "CDRXV2FeedSourceAlertSystemIconImageView", "CDRXV2SystemIconImageView");
    addControl<CDRXV2MediaTypeAlertSystemIconImageView>(
        "CDRXV2MediaTypeAlertSystemIconImageView", "CDRXV2SystemIconImageView");
    addControl<CDRXV2MediaTypeAlertForAutoSettingSystemIconImageView>(
        "CDRXV2MediaTypeAlertForAutoSettingSystemIconImageView", "CDRXV2MediaTypeAlertSystemIconImageView");
    addControl<CDRXV2AMMAlertSystemIconImageView>("CDRXV2AMMAlertSystemIconImageView", "CDRXV2SystemIconImageView");
    addControl<CDRXV2PrinterUnsupportedSizeAlertIconImageView>(
        "CDRXV2PrinterUnsupportedSizeAlertIconImageView", "CDRXV2SystemIconImageView");
    addControl<CDRXV2BorderlessAlertSystemIconImageView>(
        "CDRXV2BorderlessAlertSystemIconImageView", "CDRXV2SystemIconImageView");
    auto& layouts = platform::ui::ClassRegistry::shared();
    layouts.add<CDRXV2LFPV2_PageLayoutOptionView>("CDRXV2LFPV2_PageLayoutOptionView", "CDRXV2PDEView");
    layouts.add<CDRXV2LFPV2_ExtensionSettingView>("CDRXV2LFPV2_ExtensionSettingView", "CDRXV2PDEView");
    layouts.add<CDRXV2ExpansionDialogView>("CDRXV2ExpansionDialogView", "CDRXV2PDEDialogView");
    layouts.add<CDRXV2HDDSettingDialogView>("CDRXV2HDDSettingDialogView", "CDRXV2PDEDialogView");
    layouts.add<CDRXV2PaperConfigurationDialogView>("CDRXV2PaperConfigurationDialogView", "CDRXV2PDEDialogView");
    layouts.add<CDRXV2PaperConfigurationMultiInkDialogView>(
        "CDRXV2PaperConfigurationMultiInkDialogView", "CDRXV2PaperConfigurationDialogView");
    layouts.add<CDRXV2PaperConfigurationMonoInkDialogView>(
        "CDRXV2PaperConfigurationMonoInkDialogView", "CDRXV2PaperConfigurationMultiInkDialogView");
    return true;
}();

} // namespace
