// The roll width controls of the large-format print-setting pane ("RoWd"): the popup and the edit field
// over the classic roll-width controls, and the tab views that show the width popup, the width the
// printer reports or the sheet size, by paper path and by what the printer has reported. Stateless: each
// refresh recomputes them from the settings model and the printer-status model. Main thread only.
#pragma once

#include <calderin/CDRXV2RollPaperWidthPopupButton.h>
#include <calderin/CDRXV2TabView.h>

// Shown and enabled whatever the number of allowed values; the pane's set-up may disable it for none.
class CDRXV2LFPV2_RollPaperWidthPopupButton : public CDRXV2RollPaperWidthPopupButton {
public:
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
};

// Enabled exactly on a roll paper path, whatever the number of allowed values.
class CDRXV2LFPPSRollPaperWidthTextField : public CDRXV2RollPaperWidthTextField {
public:
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// The width caption ("RPWS.ST") once the printer's roll width has been applied, the printer chooses the
// roll and its medium is the chosen media group; the popup ("RPWS.PU") otherwise. A failure leaves the
// tab shown before.
class CDRXV2LFPPSRollPaperWidthSwitchTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// On a roll path the reported width ("ROWD.ST") while the printer is connected and has reported that path,
// else the popup ("ROWD.PU"); on a sheet path the sheet size ("SHSZ.ST"). -108 without the large-format
// paper-setting status model.
class CDRXV2LFPRollPaperWidthSwitchForAutoSettingTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};

// The width information on a roll path ("ROWDSI.ST"), the sheet size information otherwise ("SHSZSI.ST").
class CDRXV2LFPRollPaperWidthSwitchForAutoSettingSizeInfoTabView : public CDRXV2TabView {
public:
    static bool isMyClassView(const platform::ui::View* view, const SNSControlCreationData* record = nullptr);
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};
