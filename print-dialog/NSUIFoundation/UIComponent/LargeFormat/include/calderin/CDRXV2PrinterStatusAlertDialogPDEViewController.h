// The controller of the printer-status alert dialog: the value table (tag 2) or outline (tag 6) and the
// Apply (3), Cancel (4) and OK (5) buttons by its own tags; the four alert rows (icon 110 + 10 i, message
// 111 + 10 i, informative text 112 + 10 i) by their layout classes. Each opening fills the rows with the
// warnings that hold and takes 40 points off the dialog for each row not in use: the alert area loses
// them at its bottom and the area below moves up by as much.
#pragma once

#include <calderin/CDRXV2AlertRowsDialogPDEViewController.h>

#include <platform/ui/Geometry.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class CDRXV2LFPV2_PrintSettingPanelObject;
class CDRXV2PrinterStatusDataManager;

class CDRXV2PrinterStatusAlertDialogPDEViewController : public CDRXV2AlertRowsDialogPDEViewController {
public:
    static constexpr double kAlertRowHeight = 40;
    static constexpr std::uint32_t kAlertRowCount = 4;

    // Tags 2 to 6; any other tag is made by its layout class (-50).
    OSStatus getControlCreationDataByTagID(
        platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record) override;
    // -50 when the first message field or the Apply button is missing.
    OSStatus initMainAndSubViewInfo() override;
    // -50 at the first missing row control; the rows found before it stay.
    OSStatus initAlertItems() override;
    // The warnings in their order, one row each; the rest emptied; the dialog sized for them. A failed row
    // ends it with its code, the dialog not resized.
    OSStatus setupAlertItems();
    // Keys none give the empty text; the icon type "0000" no image.
    OSStatus setupAlertItem(std::uint32_t index, std::optional<std::string_view> messageKey,
        std::optional<std::string_view> informativeKey, std::string_view iconType);
    OSStatus offsetViewSizeWithAlertCount(std::uint32_t count);

    // None (-108 inside) when the dialog's pane object is not the large-format print-setting pane's.
    CDRXV2LFPV2_PrintSettingPanelObject* getLFPV2PrintSettingPanelObject() const;
    CDRXV2PrinterStatusDataManager* getPrinterStatusDataManager() const;

    // The initial frames keep the dialog's and areas' width and origin as the user left them at the last
    // opening.
    // The rows in use after the last setup.
    std::uint32_t alertCount() const { return mAlertCount; }

private:
    struct AlertItem {
        platform::Ref<CDRXV2Control> message;
        platform::Ref<CDRXV2Control> informative;
        platform::Ref<CDRXV2Control> icon;
    };
    std::vector<AlertItem> mAlertItemSetArrayP;
    std::uint32_t mAlertCount = 0;
};
