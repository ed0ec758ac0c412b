// Printers with two paper rolls: the reply reads the second roll's width, media and remaining paper and
// the active roll from the longer forms of the same fields; the model finds the roll the driver prints on
// (the current roll), answers every inherited question for it, hands both rolls' values to the settings
// model and carries the current roll's values into the settings when the roll changes. Main thread only.
#pragma once

#include <calderin/CDRXV2PrinterStatusDataManager.h>
#include <calderin/CDRXV2PrinterStatusReply.h>
#include <calderin/CDRXV2StatusReplyFields.h>

// The second roll's values are the long forms of the table's fields.
class CDRXV2MultiRollPrinterStatusReply : public CDRXV2PrinterStatusReply {
public:
    int getActiveRoll() const { return number(calderin::status::kPaperPath, 2); }
    std::uint16_t getStatusReply2ndRollPaperWidthDot() const { return wordOf(calderin::status::kRollWidth, 1); }
    int getStatusReply2ndMediaTypeReply() const { return number(calderin::status::kMedia, 2); }
    std::uint16_t getStatusReply2ndMediaTypeID() const { return wordOf(calderin::status::kMedia, 3); }
    std::uint16_t getStatusReply2ndPaperRemainCount() const { return wordOf(calderin::status::kPaperRemain, 2); }
};

class CDRXV2MultiRollPrinterStatusDataManager : public CDRXV2PrinterStatusDataManager {
public:
    CDRXV2MultiRollPrinterStatusReply* getMultiRollPrinterStatusReply() const;

    // 1 or 2 (any other value the driver's roll switch names); 1 on a failure.
    int getCurrentRoll();
    // Roll 1 or 2; any other number means the current roll.
    std::uint16_t getStatusReplyRollPaperWidthDot(int roll);
    std::uint16_t getStatusReplyMediaTypeID(int roll);
    int getStatusReplyMediaTypeReply(int roll);
    std::uint16_t getStatusReplyRollPaperWidthDot() override { return getStatusReplyRollPaperWidthDot(0); }
    std::uint16_t getStatusReplyMediaTypeID() override { return getStatusReplyMediaTypeID(0); }
    int getStatusReplyMediaTypeReply() override { return getStatusReplyMediaTypeReply(0); }

    bool isDriverPresetMediaTypeOfPrinter(int roll) { return getStatusReplyMediaTypeReply(roll) == 1; }
    bool isUserMediaTypeOfPrinter(int roll) { return getStatusReplyMediaTypeReply(roll) == 2; }
    bool isUnsettingMediaTypeOfPrinter(int roll);
    bool isWarningByOverRollPaperWidthMinimumLimit(int roll);
    OSStatus getApplicableRollPaperWidth(int roll, std::int64_t& outValue);
    OSStatus getApplicableMedia(int roll, std::int64_t& outValue);
    OSStatus getRollPaperWidth(int roll, double& outDots);

    bool isEqualMedia() override;
    bool setRollPaperWidthApplicableDataValue() override;
    // After a setting was written: on the roll path, a roll change carries the new roll's width and media
    // into the settings (not the setting just written), as long as the media group matches the roll's
    // medium; a medium the driver has no value for stops it. The writes it makes itself are not seen again.
    OSStatus updateDataValueWithChangedOption(const std::string& key) override;
    int getRememberedRoll() const { return mCurrentRoll; }

protected:
    platform::Ref<CDRXV2PrinterStatusReply> makeStatusReply() override;
    void handOverStatusData() override;

private:
    int mCurrentRoll = 0;
    bool mIsApplyingRoll = false;
};
