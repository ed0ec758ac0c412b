// The protocol between the system print dialog and a print-dialog extension plug-in.
//
// The dialog loads the plug-in bundle, makes one object of its principal class (a PDEPlugIn), calls
// initWithBundle() and then asks PDEPanelsForType() for the panes of the extension type below, handing
// over its callback object (PlugInCallback). Every pane is an Object that also implements PDEPanel; the
// dialog owns the panes it was given and calls them on the main thread in its own order. The plug-in
// reaches the dialog's print session, page format, print settings, printer and PPD only through the
// callback object.
#pragma once

#include <platform/core/Bundle.h>
#include <platform/core/Error.h>
#include <platform/core/Object.h>
#include <platform/core/Value.h>
#include <platform/print/PrintSession.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::ui {
class View;
}

namespace platform::print {

// The pane type of printing-dialog extensions that add panes to the print dialog.
inline constexpr std::string_view printDialogExtensionPaneType = "BDB091F4-E57F-11D3-B5CC-0050E4603277";

// The dialog's side: what a plug-in may ask of it and tell it.
class PlugInCallback : public Object {
public:
    virtual Ref<PrintSession> printSession() = 0;
    virtual Value pageFormat() = 0;
    virtual Value printSettings() = 0;
    virtual Value PMPrinter() = 0;
    // The opened PPD of the queue, or null when the dialog has none at hand.
    virtual Value ppdFile() = 0;
    // Asks the dialog to take a new choice of a PPD option; its answer.
    virtual bool willChangePPDOptionKeyValue(const std::string& key, const std::string& choice) = 0;
    virtual void panelViewDidResize() = 0;
};

// One pane as the dialog drives it.
class PDEPanel {
public:
    virtual ~PDEPanel() = default;
    virtual void willShow() = 0;
    virtual bool shouldHide() = 0;
    // `error`, when given, receives the pane's error object (none when it sets none).
    virtual bool saveValuesAndReturnError(std::optional<Error>* error) = 0;
    virtual bool restoreValuesAndReturnError(std::optional<Error>* error) = 0;
    // An array of PPD option keys, or null.
    virtual Value supportedPPDOptionKeys() = 0;
    virtual void PPDOptionKeyValueDidChange(const std::string& key, const std::string& choice) = 0;
    virtual std::shared_ptr<ui::View> panelView() = 0;
    virtual std::string panelName() = 0;
    virtual std::optional<std::string> panelKind() = 0;
    // A dictionary of summary lines, or null.
    virtual Value summaryInfo() = 0;
    virtual bool shouldShowHelp() = 0;
    virtual bool shouldPrint() = 0;
    virtual void printWindowWillClose(bool flag) = 0;
};

// The principal object of a print-dialog extension.
class PDEPlugIn {
public:
    virtual ~PDEPlugIn() = default;
    virtual bool initWithBundle(Ref<Bundle> bundle) = 0;
    // An array of opaque values, each an Object implementing PDEPanel; null on failure.
    virtual Value PDEPanelsForType(std::string_view type, Ref<PlugInCallback> host) = 0;
};

} // namespace platform::print
