// The printer-status display's list of paper feeds (dialog tag 2), read-only: one row per feed of the
// paper-setting status model, columns "NVIJ_FdSo" (feed source), "NVIJ_Size" (paper size) and
// "NVIJ_Medi" (media type). A cell that cannot be made shows "-".
#pragma once

#include <calderin/CDRXV2TableView.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CDRXV2PaperSettingInfoPrinterStatusDataManager;

class CDRXV2PrinterStatusDisplayTableView : public CDRXV2TableView {
public:
    CDRXV2PrinterStatusDisplayTableView();
    ~CDRXV2PrinterStatusDisplayTableView() override;

    OSStatus setupDataSource() override;
    OSStatus setupLocalizeControl() override;
    // Reloads the rows; the list has no setting of its own.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // Refreshes the dialog (reason 1) in place of writing a value.
    OSStatus onClicked(platform::ui::UIObject* sender) override;
    std::int64_t getControlValue() const override { return 0; }
    OSStatus setControlValue(std::int64_t) override { return kDRXNoErr; }

    // 0 without a paper-setting status model.
    std::size_t numberOfRows() const;
    // The cell's text; empty for an unknown column or without status replies.
    std::string cellText(std::string_view column, std::uint32_t row) const;
    std::string getPrinterFeedSourceStringWithIndex(std::uint32_t row) const;
    std::string getPrinterMediaTypeStringWithIndex(std::uint32_t row) const;
    std::string getPrinterPaperSizeStringWithIndex(std::uint32_t row) const;

private:
    CDRXV2PaperSettingInfoPrinterStatusDataManager* statusModel() const;
    std::string captionOf(const char* code, std::int64_t value) const;
    std::string titleOf(std::string_view key) const;

    class Source;
    std::shared_ptr<Source> mSourceP;
};
