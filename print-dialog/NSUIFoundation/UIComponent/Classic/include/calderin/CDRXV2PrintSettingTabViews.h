// The print-setting pane's tab views, known by their first item, which switch, enable or fold areas of
// the pane; the caution icon beside the media that compares the chosen media with the one loaded in the
// printer; and the alert message that resizes the pane when the greyscale area folds or opens.
#pragma once

#include <calderin/CDRXV2PaneResizingMessageTextField.h>
#include <calderin/CDRXV2SystemIconImageView.h>
#include <calderin/CDRXV2TabView.h>

#include <optional>
#include <string>

class CDRXV2PrintSettingPanelObject;
class CDRXV2PrintSettingPDEViewController;

// Switches between the print settings and the colour management of the FY07 layout.
class CDRXV2PrintSettingSwitchTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);
};

class CDRXV2ModeOptionTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);
};

// Enabled exactly while its setting ("Mode") is 3; it selects no item.
class CDRXV2AdvancedSettingTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

class CDRXV2PrintSettingInkSwitchTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);
};

// Enabled unless its setting allows no value; it selects no item.
class CDRXV2PrintSettingDisableTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// The greyscale area that folds with "ECAv": folding hides it before the pane shrinks, unfolding grows
// the pane before it shows.
class CDRXV2AdvancedGrayscaleControlTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

class CDRXV2PrintSettingTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);
};

// Shown only for a printer that answers status requests and while there is a message for its float
// window: the trash-bin icon when the media loaded on the current paper path is the chosen one (or cannot
// be judged), the caution icon otherwise.
class CDRXV2MediaTypeAlertForAutoSettingWithMediaNameSystemIconImageView : public CDRXV2SystemIconImageView {
public:
    OSStatus createFloatWindowController(const std::shared_ptr<platform::ui::Window>& window) override;
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // The caption and the loaded media's name; none when either is missing, empty without status support.
    std::optional<std::string> getMediaTypeAlertMessageString();
    // None (0) when the printer has sent no reply; "-" when the reply names no media for the path.
    OSStatus getMediaNameFromPrinterStatus(std::optional<std::string>& outName);
    // Yes unless the printer is connected and reports another media, or nothing, on the current path.
    bool isMatchingMediaIDWithPrinterStatus(const SNSUpdateControlInfo* info);
    CDRXV2PrintSettingPanelObject* getPrintSettingPanelObject() const;
    CDRXV2PrintSettingPDEViewController* getPrintSettingPDEViewController() const;
};

class CDRXV2PrintSettingPaneResizingMessageTextField : public CDRXV2PaneResizingMessageTextField {
public:
    CDRXV2PrintSettingPaneResizingMessageTextField() { initializeClass_CDRXPrintSettingPaneResizingMessageTextField(); }
    ~CDRXV2PrintSettingPaneResizingMessageTextField() override
    {
        cleanUpClass_CDRXPrintSettingPaneResizingMessageTextField();
    }
    // The move tab views first; then the greyscale area, which folds or opens; then the pane's resize and
    // its own message. The message and its icon keep their place at the pane's bottom.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;

private:
    OSStatus initializeClass_CDRXPrintSettingPaneResizingMessageTextField() { return kDRXNoErr; }
    OSStatus cleanUpClass_CDRXPrintSettingPaneResizingMessageTextField() { return kDRXNoErr; }
};
