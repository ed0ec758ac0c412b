// The controller of the printer-status display's dialog: the list (tag 2) and OK button (tag 3) by its
// tag table, the three alert rows (icon 110 + 10k, message 111 + 10k) and the layout by alert count:
// each row not shown takes 52 points off the dialog, the list moving up with the alert area's bottom.
#pragma once

#include <calderin/CDRXV2AlertRowsDialogPDEViewController.h>

#include <platform/core/Value.h>
#include <platform/ui/Geometry.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CDRXV2ImageView;
class CDRXV2PaperSettingInfoPrinterStatusDataManager;
class CDRXV2PrintSettingPanelObject;
class CDRXV2TextField;

class CDRXV2PrinterStatusDisplayDialogPDEViewController : public CDRXV2AlertRowsDialogPDEViewController {
public:
    static constexpr double kAlertRowHeight = 52;
    static constexpr std::uint32_t kAlertRowCount = 3;

    OSStatus getControlCreationDataByTagID(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record) override;
    OSStatus initMainAndSubViewInfo() override;
    OSStatus initAlertItems() override;
    // The general alert in row 0 when the printer's paper could not be had; the other rows emptied; the
    // layout for the count.
    OSStatus setupAlertItems();
    // A message key (none: the empty text) and a four-character icon code ("0000": no image).
    OSStatus setupAlertItem(std::uint32_t index, std::string_view messageKey, std::string_view iconCode);
    OSStatus offsetViewSizeWithAlertCount(std::uint32_t count);

    CDRXV2PrintSettingPanelObject* getPrintSettingPanelObject() const;
    CDRXV2PaperSettingInfoPrinterStatusDataManager* getPaperSettingInfoPrinterStatusDataManager() const;

private:
    struct AlertItem {
        platform::Ref<CDRXV2Control> message;
        platform::Ref<CDRXV2Control> icon;
    };
    std::vector<AlertItem> mAlertItemSetArrayP;
};
