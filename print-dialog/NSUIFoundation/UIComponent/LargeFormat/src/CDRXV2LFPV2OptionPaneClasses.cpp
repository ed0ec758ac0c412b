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

// The initializer of this constant does the work: the lambda runs once during static
// initialization, and its result exists only to give the constant a value. Nothing reads it, hence
// maybe_unused.
[[maybe_unused]] const bool registered = [] {
    // The names of the tab views must match the class names in the extension pane's tab rules,
    // which refer to them only as strings.
    CDRXV2_CONTROL_CLASS(CDRXV2LFPV2RollPaperOptionTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2LFPV2HDDOptionTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2LFPV2PaperConfigurationTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2BorderlessPrintingTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2ExpansionTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2HDDSettingDialogOpenButton, CDRXV2DialogOpenButton);
    CDRXV2_CONTROL_CLASS(CDRXV2PaperConfigurationDialogCloseButton, CDRXV2DialogCloseButton);
    CDRXV2_CONTROL_CLASS(CDRXV2PaperConfigurationDialogHelpButton, CDRXV2HelpButton);
    CDRXV2_CONTROL_CLASS(CDRXV2HDDSettingDialogHelpButton, CDRXV2HelpButton);
    // The expansion dialog's tag table names this class for tag 9999; renaming it here alone would
    // break that link.
    CDRXV2_CONTROL_CLASS(CDRXV2ExpansionDialogHelpButton, CDRXV2HelpButton);
    // The code of this icon works through CDRXV2LFPAlertSystemIconImageView, yet the parent named
    // for the registry is CDRXV2SystemIconImageView.
    CDRXV2_CONTROL_CLASS(CDRXV2PaperSourceAlertSystemIconImageView, CDRXV2SystemIconImageView);
    CDRXV2_CONTROL_CLASS(CDRXV2RollPaperWidthAlertSystemIconImageView, CDRXV2SystemIconImageView);
    CDRXV2_CONTROL_CLASS(CDRXV2PaperSourcePaperInfoAlertSystemIconImageView, CDRXV2SystemIconImageView);
    CDRXV2_CONTROL_CLASS(CDRXV2OutputSizeAlertSystemIconImageView, CDRXV2SystemIconImageView);
    CDRXV2_CONTROL_CLASS(CDRXV2FeedSourceAlertSystemIconImageView, CDRXV2SystemIconImageView);
    CDRXV2_CONTROL_CLASS(CDRXV2MediaTypeAlertSystemIconImageView, CDRXV2SystemIconImageView);
    // Its parent is the media-type icon rather than the general system icon, as it reuses that
    // icon's update code and replaces the text and the hidden test. The parent is entered first.
    CDRXV2_CONTROL_CLASS(CDRXV2MediaTypeAlertForAutoSettingSystemIconImageView, CDRXV2MediaTypeAlertSystemIconImageView);
    CDRXV2_CONTROL_CLASS(CDRXV2AMMAlertSystemIconImageView, CDRXV2SystemIconImageView);
    CDRXV2_CONTROL_CLASS(CDRXV2PrinterUnsupportedSizeAlertIconImageView, CDRXV2SystemIconImageView);
    CDRXV2_CONTROL_CLASS(CDRXV2BorderlessAlertSystemIconImageView, CDRXV2SystemIconImageView);
    // Layout views go into the platform's shared registry under their names as strings, each with
    // the name of its parent, so the template argument and the first string have to stay the same.
    auto& layouts = platform::ui::ClassRegistry::shared();
    layouts.add<CDRXV2LFPV2_PageLayoutOptionView>("CDRXV2LFPV2_PageLayoutOptionView", "CDRXV2PDEView");
    layouts.add<CDRXV2LFPV2_ExtensionSettingView>("CDRXV2LFPV2_ExtensionSettingView", "CDRXV2PDEView");
    layouts.add<CDRXV2ExpansionDialogView>("CDRXV2ExpansionDialogView", "CDRXV2PDEDialogView");
    layouts.add<CDRXV2HDDSettingDialogView>("CDRXV2HDDSettingDialogView", "CDRXV2PDEDialogView");
    layouts.add<CDRXV2PaperConfigurationDialogView>("CDRXV2PaperConfigurationDialogView", "CDRXV2PDEDialogView");
    // The three paper-configuration dialogs form a chain, entered parent first: the general view,
    // then multi-ink, then mono-ink. The extension pane's setDialogView depends on the same
    // descent when it chooses an opener.
    layouts.add<CDRXV2PaperConfigurationMultiInkDialogView>(
        "CDRXV2PaperConfigurationMultiInkDialogView", "CDRXV2PaperConfigurationDialogView");
    layouts.add<CDRXV2PaperConfigurationMonoInkDialogView>(
        "CDRXV2PaperConfigurationMonoInkDialogView", "CDRXV2PaperConfigurationMultiInkDialogView");
    return true;
}();

} // namespace
