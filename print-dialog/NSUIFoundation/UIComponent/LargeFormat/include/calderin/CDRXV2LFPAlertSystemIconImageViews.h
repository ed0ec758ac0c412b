// The caution icons of the large-format panes. Each is shown while its condition on the printer's last
// status reply or on the settings holds, and hidden otherwise; its float window tells why. They keep no
// state: every refresh works out visibility and message again. A failure on the way hides the icon and
// answers -50. Main thread only.
#pragma once

#include <calderin/CDRXV2SystemIconImageView.h>

#include <optional>
#include <string>

class CDRXV2LFPV2_PrintSettingPanelObject;
class CDRXV2PDEViewController;

// An icon whose float window carries one fixed message, set when the window is made.
class CDRXV2LFPAlertSystemIconImageView : public CDRXV2SystemIconImageView {
public:
    OSStatus createFloatWindowController(const std::shared_ptr<platform::ui::Window>& window) override;
    // Shown exactly when isShownUpdateControlData answers yes; hidden, -50, when that fails.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // None (and -108 raised inside) when the pane is not the large-format print-setting pane.
    CDRXV2LFPV2_PrintSettingPanelObject* getLFPV2PrintSettingPanelObject() const;
    CDRXV2PDEViewController* getLFPV2PrintSettingPDEViewController() const;

protected:
    // The message the float window is made with; none for icons whose message follows each refresh. -50
    // when its caption cannot be found.
    virtual OSStatus getFloatWindowMessage(std::optional<std::string>& outMessage) const;
    // Raises on failure.
    virtual bool isShownUpdateControlData(SNSUpdateControlInfo& info) = 0;
    // Sets the float window's message to the localized title of the key when there is a window.
    void setFloatMessageByKey(const char* key);
};

// The printer's paper path differs from the settings'.
class CDRXV2PaperSourceAlertSystemIconImageView : public CDRXV2LFPAlertSystemIconImageView {
protected:
    bool isShownUpdateControlData(SNSUpdateControlInfo& info) override;
};

// A roll path whose width differs from the printer's roll.
class CDRXV2RollPaperWidthAlertSystemIconImageView : public CDRXV2LFPAlertSystemIconImageView {
protected:
    bool isShownUpdateControlData(SNSUpdateControlInfo& info) override;
};

// No paper loaded on the current paper path.
class CDRXV2PaperSourcePaperInfoAlertSystemIconImageView : public CDRXV2LFPAlertSystemIconImageView {
protected:
    bool isShownUpdateControlData(SNSUpdateControlInfo& info) override;
};

// The output size does not suit the loaded paper.
class CDRXV2OutputSizeAlertSystemIconImageView : public CDRXV2LFPAlertSystemIconImageView {
protected:
    bool isShownUpdateControlData(SNSUpdateControlInfo& info) override;
};

// Manual feeding the printer does not report, or reports without the settings asking for it, or a
// stacker in the way; the message says which.
class CDRXV2FeedSourceAlertSystemIconImageView : public CDRXV2LFPAlertSystemIconImageView {
protected:
    bool isShownUpdateControlData(SNSUpdateControlInfo& info) override;
};

// The media of the settings against the printer's; the driver's own alert ("PrStgAlK" 1) shows it
// whatever the printer says.
class CDRXV2MediaTypeAlertSystemIconImageView : public CDRXV2LFPAlertSystemIconImageView {
public:
    // The printer's text, the driver's text, both two lines apart, or none.
    virtual std::optional<std::string> getMediaTypeAlertMessageString();

protected:
    OSStatus getFloatWindowMessage(std::optional<std::string>& outMessage) const override
    {
        outMessage.reset();
        return kDRXNoErr;
    }
    bool isShownUpdateControlData(SNSUpdateControlInfo& info) override;
    virtual bool isHiddenUpdateControlData(SNSUpdateControlInfo& info);
    // The driver's alert text while "PrStgAlK" is 1.
    std::optional<std::string> getDriverAlertText();
};

// The same for the automatic paper setting: the printer's media id on the current path against that of the
// selected media, user media against user media. The icon shows with its message or not at all, from its
// first refresh on.
class CDRXV2MediaTypeAlertForAutoSettingSystemIconImageView : public CDRXV2MediaTypeAlertSystemIconImageView {
public:
    // As the other media icon, but the empty text where it has none.
    std::optional<std::string> getMediaTypeAlertMessageString() override;

protected:
    bool isHiddenUpdateControlData(SNSUpdateControlInfo& info) override;

private:
    // Whether the printer reports another medium on the current path than the one selected; raises what
    // it cannot read.
    bool isPrinterMediaOtherOnPath();
};

// The colour matching the print system applies ("OSColMat" 2), from 10.6 on.
class CDRXV2AMMAlertSystemIconImageView : public CDRXV2LFPAlertSystemIconImageView {
protected:
    OSStatus getFloatWindowMessage(std::optional<std::string>& outMessage) const override;
    bool isShownUpdateControlData(SNSUpdateControlInfo& info) override;
};

// A paper size the printer cannot print.
class CDRXV2PrinterUnsupportedSizeAlertIconImageView : public CDRXV2LFPAlertSystemIconImageView {
protected:
    OSStatus getFloatWindowMessage(std::optional<std::string>& outMessage) const override;
    bool isShownUpdateControlData(SNSUpdateControlInfo& info) override;
};

// The driver's own alert for the borderless settings ("PrStgAlK" 1), with its caption as the message.
class CDRXV2BorderlessAlertSystemIconImageView : public CDRXV2LFPAlertSystemIconImageView {
protected:
    OSStatus getFloatWindowMessage(std::optional<std::string>& outMessage) const override;
    bool isShownUpdateControlData(SNSUpdateControlInfo& info) override;
};
