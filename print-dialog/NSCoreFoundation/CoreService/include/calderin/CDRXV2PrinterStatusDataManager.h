// The printer-status model of the print dialog: runs the status request and poll of its reply for the
// panes' timers, compares what the printer reports (paper path, roll width, media) with the driver
// settings, finds the driver values that match the printer and applies them, automatically after a reply
// or when the user confirms. After every accepted reply it hands the printer's values to the settings
// model.
//
// The settings model makes one per dialog and chooses the variant (large-format paper settings, multi-roll,
// the classic paper settings, or this base). Main thread only.
#pragma once

#include <calderin/CDRXV2Data.h>
#include <calderin/CDRXV2Exception.h>
#include <calderin/CDRXV2PrinterStatusReply.h>

#include <platform/core/Object.h>
#include <platform/core/Value.h>

#include <cstdint>
#include <string>

class CDRXV2CocoaPDESystem;
class CDRXV2LocalizeManager;
class CDRXV2PDEDataManager;

// Outcomes of a request or a poll.
enum : std::int32_t {
    kDRXStatusReplyNone = 0,
    kDRXStatusReplyReceived = 1,
    kDRXStatusReplyQueueStopped = 2,
    kDRXStatusReplyTimedOut = 3,
    kDRXStatusReplyOffline = 4,
};

// The caption key telling why the printer could not be asked (queue stopped, time-out, offline);
// nullptr for a condition that is no such failure.
inline const char* drxStatusReplyFailureCaptionKey(std::int32_t condition)
{
    switch (condition) {
    case kDRXStatusReplyQueueStopped:
        return "NVIJUI_PS_Alert_QueueIsStopped";
    case kDRXStatusReplyTimedOut:
        return "NVIJUI_PS_Alert_GettingStatusTimeout";
    case kDRXStatusReplyOffline:
        return "NVIJUI_PS_Alert_GettingStatusFailed";
    default:
        return nullptr;
    }
}

class CDRXV2PrinterStatusDataManager : public platform::Object {
public:
    // The variants the settings model chooses from: the paper-setting one reads what a classic printer
    // reports of its paper feeds besides everything the base reads.
    enum class Kind { Base, MultiRoll, LFPPaperSettingInfo, PaperSettingInfo };

    // A new model of `kind`.
    static platform::Ref<CDRXV2PrinterStatusDataManager> create(Kind kind = Kind::Base);

    // Keeps the pane system (not owned; none fails) and makes the reply.
    virtual OSStatus onInitialize(CDRXV2CocoaPDESystem* system);
    // Makes the variant's reply and binds it to the settings model's printer.
    virtual OSStatus setupStatusReply();

    CDRXV2PrinterStatusReply* getPrinterStatusReply() const { return mPrinterStatusReplyP.get(); }
    CDRXV2CocoaPDESystem* getPDESystem() const { return mPDESystemP; }
    // The settings model that made this one (not owned); the system's until it is told.
    CDRXV2PDEDataManager* getPDEDataManager() const;
    void setPDEDataManager(CDRXV2PDEDataManager* model) { mPDEDataManagerP = model; }
    CDRXV2LocalizeManager* getLocalizeManager() const;
    CDRXV2PMPrinter* getPMPrinter() const;
    DataID mediaDataID() const;

    // The reply's request condition.
    virtual std::int32_t sendReplyPritnerStatusMessage();
    // The reply's poll condition; after a decoded reply the printer's values go to the settings model.
    virtual std::int32_t sendGetPritnerStatusMessage();

    // The reply's values of the status table's fields; without a reply, a field's unread values.
    std::int32_t statusNumber(const calderin::status::Field& field, std::size_t position) const;
    bool hasStatus(const calderin::status::Field& field) const;
    std::uint8_t statusFlag(const calderin::status::Flag& flag) const;

    // The reply's values by name; the multi-roll variant answers the width and media for its current roll.
    int getStatusReplyPaperPathM1() const { return statusNumber(calderin::status::kPaperPath, 0); }
    int getStatusReplyPaperPathM2() const { return statusNumber(calderin::status::kPaperPath, 1); }
    virtual std::uint16_t getStatusReplyRollPaperWidthDot();
    virtual std::uint16_t getStatusReplyMediaTypeID();
    virtual int getStatusReplyMediaTypeReply();
    virtual std::int32_t getStatusReplyErrCondition();
    std::uint8_t getStatusReplyHDDOption() const { return statusFlag(calderin::status::kHardDiskOption); }
    std::uint8_t getStatusReplyPSOption() const { return statusFlag(calderin::status::kPostScriptOption); }
    std::uint8_t getStatusReplyPSPreview() const { return statusFlag(calderin::status::kPostScriptPreview); }
    std::uint8_t getStatusReplyPaperOutputStacker() const { return statusFlag(calderin::status::kOutputStacker); }
    bool HasStatusReplyPaperPath() const { return hasStatus(calderin::status::kPaperPath); }
    bool HasStatusReplyRollPaperWidth() const { return hasStatus(calderin::status::kRollWidth); }
    bool HasStatusReplyMediaType() const { return hasStatus(calderin::status::kMedia); }
    bool HasStatusReplyPrinterHardwareInfo() const { return hasStatus(calderin::status::kHardware); }
    // Yes when the last reply held a paper path, a roll width, a media type or the hardware information.
    virtual bool hasAnyStatusReplies();

    // Printer tests: no on any failure.
    bool isRollPaperPathOfPrinter();
    bool isManualFrontPaperPathOfPrinter();
    bool isDriverPresetMediaTypeOfPrinter();
    bool isUserMediaTypeOfPrinter();
    bool isUnsettingMediaTypeOfPrinter();
    bool isDisconnectedFromPrinter();
    bool isEqualPaperPath();
    bool isEqualRollPaperWidth();
    virtual bool isEqualMedia();
    bool isSupportedPrinterMedia();

    // Warnings: yes on any failure, so that a status that cannot be judged is shown.
    bool isWarningByChangedUserSettings();
    bool isWarningByDifferentPaperPath();
    bool isWarningByMismatchRollPaperWidth();
    bool isWarningByOverRollPaperWidthMinimumLimit();
    bool isWarningByInvalidMedia();

    // The driver value matching the printer, the invalid value when none.
    OSStatus getApplicablePaperSource(std::int64_t& outValue);
    OSStatus getApplicableRollPaperWidth(std::int64_t& outValue);
    OSStatus getApplicableMedia(std::int64_t& outValue);
    // The printer's roll width in dots for the settings model: 0 off the roll path or under the minimum.
    OSStatus getRollPaperWidth(double& outDots);
    bool hasApplicableDataValue();

    // Saves the current paper source, roll width and media as the user's.
    virtual OSStatus backupOriginalDataValue();
    // Applies the matching values to the settings the user left alone since the backup; yes when any
    // setting changed.
    virtual bool setApplicableSettingDataValueForAutoApply();
    // Applies all matching values; yes when any setting changed.
    virtual bool setApplicableSettingDataValueForManualApply();
    bool setPaperSourceApplicableDataValue();
    virtual bool setRollPaperWidthApplicableDataValue();
    bool setMediaApplicableDataValue();
    OSStatus updateIsSetApplicableRollPaperWidthDataValue();
    bool isSetApplicableRollPaperWidthDataValue() const { return mIsSetApplicableRollPaperWidthDataValue; }
    // Lets the last reply re-evaluate an option that just changed; the base has nothing to do.
    virtual OSStatus updateDataValueWithChangedOption(const std::string& key);

    // The media table "LFP.cmd" of the model's command bundle, read anew: its "RemoteMI" "Media"
    // dictionary, or null.
    platform::Value getMIMediaIDDictionary();
    // Printer media id -> driver media value and its caption; -50 for no match or a refused value.
    OSStatus getMediaIDAndNameFromMIMediaID(std::uint16_t printerMediaID, std::int64_t& outMediaID, std::string* outName);
    OSStatus getMIMediaIDFromMediaID(std::int64_t mediaID, std::uint16_t& outPrinterMediaID);

protected:
    // The reply the variant decodes with.
    virtual platform::Ref<CDRXV2PrinterStatusReply> makeStatusReply();
    // Hands the printer's roll values to the settings model (kind 0).
    virtual void handOverStatusData();

    // Setting values; failures are raised.
    std::int64_t currentValue(DataID dataID);
    std::int64_t currentMedia();
    // The length of a roll-width setting value in mm; raised when it has none.
    double rollWidthLengthMM(std::int64_t value);
    // The applicable roll width for a printer width (dots) under that width's minimum warning.
    std::int64_t applicableRollWidthFor(std::uint16_t dots, bool belowMinimum);
    // The minimum-width warning for a printer width (dots).
    bool isOverMinimumLimitFor(std::uint16_t dots);
    // The applicable media for a printer media kind and id.
    std::int64_t applicableMediaFor(int mediaTypeReply, std::uint16_t printerMediaID);
    static double dotsToMM(double dots) { return dots / 360.0 * 25.4; }

    CDRXV2CocoaPDESystem* mPDESystemP = nullptr;
    CDRXV2PDEDataManager* mPDEDataManagerP = nullptr;
    platform::Ref<CDRXV2PrinterStatusReply> mPrinterStatusReplyP;
    std::int64_t mOriginalPaperSource = kDRXInvalidDataValue;
    std::int64_t mOriginalPaperWidth = kDRXInvalidDataValue;
    std::int64_t mOriginalMediaType = kDRXInvalidDataValue;
    bool mIsSetApplicableRollPaperWidthDataValue = false;
    // Without a backup the user has changed nothing.
    bool mHasBackup = false;
};

// The variants, which the panes test for by kind.
#include <calderin/CDRXV2MultiRollPrinterStatus.h>
#include <calderin/CDRXV2PaperSettingInfoPrinterStatus.h>
