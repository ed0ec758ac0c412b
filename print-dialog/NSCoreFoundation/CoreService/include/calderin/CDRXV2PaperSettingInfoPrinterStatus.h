// The paper-setting field of a status reply: what is loaded in each paper feed. The reply parses it
// into one parameter dictionary per entry; the models have the settings model convert the entries into
// driver values. The settings model gives a classic printer the paper-setting model, which the classic
// display reads; the large-format panes use the large-format variant, whose reply also takes its paper
// path, roll width and media from the entries. Main thread only.
#pragma once

#include <calderin/CDRXV2PrinterStatusDataManager.h>
#include <calderin/CDRXV2PrinterStatusReply.h>

#include <optional>
#include <string>

class CDRXV2LocalizeManager;

class CDRXV2PaperSettingInfoPrinterStatusReply : public CDRXV2PrinterStatusReply {
public:
    OSStatus onInitialize(platform::Ref<CDRXV2PMPrinter> printer) override;
    std::int32_t sendReplyPritnerStatusMessage() override;
    OSStatus prepareValuesWithStatusReplyBinary() override;
    // The parse of the paper-setting field; no (version 0, no entries) when the field is missing.
    bool getPaperSettingInfoValueWithStatusReplyBinary();
    // One entry's unit ("Millimeters", "Inches" or "") and raw width and height.
    static void getUserDefinitionParams(const std::uint8_t* entry, std::string& outUnit, std::uint16_t& outWidth,
        std::uint16_t& outHeight);
    static std::uint32_t getQZTMediaIDParams(const std::uint8_t* entry);

    std::uint16_t getStatusReplyPaperSettingInfoVersion() const { return mStatusReplyPaperSettingInfoVersion; }
    const platform::Value& getStatusReplyPaperSettingInfoPrams() const { return mStatusReplyPaperSettingInfoParamArrayP; }
    bool hasStatusReplyPaperSettingInfo() const { return mHasStatusReplyPaperSettingInfo; }

protected:
    std::uint16_t mStatusReplyPaperSettingInfoVersion = 1;
    platform::Value mStatusReplyPaperSettingInfoParamArrayP;
    bool mHasStatusReplyPaperSettingInfo = false;
};

class CDRXV2PaperSettingInfoPrinterStatusDataManager : public CDRXV2PrinterStatusDataManager {
public:
    // Empties the feeds of the last reply, then requests.
    std::int32_t sendReplyPritnerStatusMessage() override;
    // Polls; a decoded reply's feeds, converted by the settings model, in the order of the feed-source
    // setting's values (feeds outside them dropped; without those values the first feed alone). Any
    // failure leaves no feeds.
    std::int32_t sendGetPritnerStatusMessage() override;
    bool isGeneralErr();
    OSStatus getPaperSettingDataWithIndex(std::uint32_t index, platform::Value& outData);
    OSStatus getPrinterStatusDataWithDataID(DataID dataID, std::uint32_t index, std::int64_t& outValue);
    OSStatus getFeedSourceDataWithIndex(std::uint32_t index, std::int64_t& out);
    OSStatus getMediaTypeDataWithIndex(std::uint32_t index, std::int64_t& out);
    OSStatus getPaperSizeDataWithIndex(std::uint32_t index, std::int64_t& out);
    bool isUserDefinitionPaperSizeDataWithIndex(std::uint32_t index);
    OSStatus getUserDefinitionsPaperDataWithIndex(
        std::uint32_t index, std::string& outUnit, std::uint16_t& outWidth, std::uint16_t& outHeight);
    std::uint16_t getPrinterStatusDataCount() const;
    CDRXV2PaperSettingInfoPrinterStatusReply* getPaperSettingInfoPrinterStatusReply() const;
    std::uint16_t getPaperSettingInfoVersion() const;
    platform::Value getPaperSettingInfoParamArray() const;

protected:
    platform::Ref<CDRXV2PrinterStatusReply> makeStatusReply() override;

    platform::Value mPaperSettingDataArrayP = platform::Value::array();
};

class CDRXV2LFPPaperSettingInfoPrinterStatusReply : public CDRXV2PaperSettingInfoPrinterStatusReply {
public:
    CDRXV2LFPPaperSettingInfoPrinterStatusReply() { mStatusReplyPaperSettingInfoVersion = 2; }

    OSStatus prepareValuesWithStatusReplyBinary() override;
    bool getPaperSettingInfoParamAtIndex(std::uint32_t index, platform::Value& outParam) const;
    bool getPaperPathValueFromPaperSettingInfoIndex(std::uint32_t index, std::int32_t& outMain, std::int32_t& outSub) const;
    bool getPaperPathValueFromPaperSettingInfo();
    // Width in inches × 360, truncated; no when it does not fit 16 bits.
    bool getPaperWidthValueFromPaperSettingInfoIndex(std::uint32_t index, std::uint16_t& outDots) const;
    bool getPaperWidthValueFromPaperSettingInfo();
    static bool getUserDefinedSizeFromPaperSettingInfoParam(
        const platform::Value& param, double* outInchWidth, double* outInchHeight);
    bool getMediaTypeValueFromPaperSettingInfoIndex(std::uint32_t index, std::int32_t& outReply, std::uint16_t& outID) const;
    bool getMediaTypeValueFromPaperSettingInfo();
    const platform::Value& getStatusReplyPaperSettingInfoParams() const { return mStatusReplyPaperSettingInfoParamArrayP; }
    std::uint32_t getRollIndex() const { return mStatusReplyPaperSettingInfoRollIndex; }

private:
    std::uint32_t mStatusReplyPaperSettingInfoRollIndex = 0;
};

class CDRXV2LFPPaperSettingInfoPrinterStatusDataManager : public CDRXV2PrinterStatusDataManager {
public:
    std::int32_t sendGetPritnerStatusMessage() override;
    // Converts the entries of the last poll and hands them to the settings model (kind 1).
    virtual OSStatus stopGetPritnerStatusMessage();
    bool setApplicableSettingDataValueForAutoApply() override;
    bool setApplicableSettingDataValueForManualApply() override;
    bool hasAnyStatusReplies() override;
    CDRXV2LFPPaperSettingInfoPrinterStatusReply* getLFPPaperSettingInfoPrinterStatusReply() const;
    platform::Value getStatusReplyPaperSettingInfoParams() const;
    const platform::Value& getPaperSettingDataArray() const { return mPaperSettingDataArrayP; }

    // The merged entry for the current paper: by feed source, else (invalid feed source) by paper source.
    platform::Value getStatusReplyPaperSettingDataWithPaperPath(std::int64_t paperSource, std::int64_t feedSource) const;
    bool hasStatusReplyPaperSettingDataWithPaperPath(std::int64_t paperSource, std::int64_t feedSource) const;
    bool isStatusReplyPaperSettingDataUserMediaWithPaperPath(std::int64_t paperSource, std::int64_t feedSource) const;
    std::int32_t getStatusReplyPaperSettingDataPaperStateWithPaperPath(std::int64_t paperSource, std::int64_t feedSource) const;
    std::uint16_t getStatusReplyPaperSettingDataMIMediaIDWithPaperPath(std::int64_t paperSource, std::int64_t feedSource) const;
    // The media is the invalid value when the printer's medium has no driver value.
    OSStatus getStatusReplyPaperSettingDataMediaWithPaperPath(std::int64_t paperSource, std::int64_t feedSource,
        std::int64_t& outMedia, std::int64_t& outUserMediaNumber) const;
    std::int64_t getStatusReplyPaperSettingDataPaperSizeIDWithPaperPath(std::int64_t paperSource,
        std::int64_t feedSource, double* outInchWidth, double* outInchHeight) const;
    // The name of the medium the printer reports for the paper path: a user medium's numbered title
    // ("NVIJUI_UserMediaNumber,N"), else the driver medium's caption; none when it reports no medium there.
    OSStatus getStatusReplyPaperSettingDataMediaCaptionWithPaperPath(CDRXV2LocalizeManager& localize,
        std::int64_t paperSource, std::int64_t feedSource, std::optional<std::string>& outCaption) const;

protected:
    platform::Ref<CDRXV2PrinterStatusReply> makeStatusReply() override;

    platform::Value mPaperSettingDataArrayP = platform::Value::array();
};
