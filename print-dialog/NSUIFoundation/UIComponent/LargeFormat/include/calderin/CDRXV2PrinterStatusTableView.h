// The value table of the printer-status alert dialog: three rows (paper path, paper width, media type)
// of what the printer reports, what the driver is set to and what would be applied, by the column
// identifiers "itemTitle", "printerSetting", "driverSetting" and "applicableSetting". Every cell is
// computed when the table asks; a value that is missing or cannot be built reads "--", and every cell
// is empty while status replies are not offered.
#pragma once

#include <calderin/CDRXV2TableView.h>

#include <cstdint>
#include <memory>
#include <string>

class CDRXV2LFPV2_PrintSettingPanelObject;
class CDRXV2PrinterStatusDataManager;

class CDRXV2PrinterStatusTableView : public CDRXV2TableView {
public:
    static constexpr const char* kNoValue = "--";

    CDRXV2PrinterStatusTableView();
    ~CDRXV2PrinterStatusTableView() override;

    // The control serves the cells; the base's bridge still reports selections.
    OSStatus setupDataSource() override;
    // A new selection refreshes every control of the dialog (reason 1).
    OSStatus onClicked(platform::ui::UIObject* sender) override;

    std::size_t numberOfRowsInTableView() const override { return 3; }
    // None for another column, a row past 2, or without status replies.
    platform::Value tableViewObjectValue(std::string_view column, std::size_t row) const;

    std::string getPaperPathItemTitleString() const;
    std::string getPaperWidthItemTitleString() const;
    std::string getMediaTypeItemTitleString() const;
    std::string getPrinterPaperPathString() const;
    std::string getPrinterPaperWidthString() const;
    std::string getPrinterMediaTypeString() const;
    std::string getDriverPaperPathString() const;
    std::string getDriverPaperWidthString() const;
    std::string getDriverMediaTypeString() const;
    std::string getApplicablePaperPathString() const;
    std::string getApplicablePaperWidthString() const;
    std::string getApplicableMediaTypeString() const;

    // "24.0 in / 610 mm" for a roll of 8640 dots on the roll path; "--" off it or for 0 dots.
    std::string paperWidthText(std::uint16_t dots) const;
    // The printer's media: "--" unset, the user-media title and id, or the driver's name of a preset
    // media the setting allows.
    std::string mediaTypeText(bool unset, bool user, bool preset, std::uint16_t mediaTypeID) const;
    // The caption of a value of a setting; "--" for the none value or a missing caption.
    std::string captionOf(const char* code, std::int64_t value) const;
    std::string captionOf(DataID dataID, std::int64_t value) const;
    // The localized title of a key; "--" when the lookup fails.
    std::string titleOf(std::string_view key) const;

    CDRXV2LFPV2_PrintSettingPanelObject* getLFPV2PrintSettingPanelObject() const;
    CDRXV2PrinterStatusDataManager* getPrinterStatusDataManager() const;
    bool isSupportPrinterStatusReply() const;

private:
    class Source;
    std::shared_ptr<Source> mSourceP;
};
