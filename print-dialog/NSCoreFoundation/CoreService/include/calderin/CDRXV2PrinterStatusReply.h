// One printer's status, asked for through its print queue and read back from the queue's state reasons.
//
// The request sends the queue the command "com.norvo.ReportPrinterStatus"; the queue's own software asks
// the printer and posts the reply, hex-coded and cut into at most three parts, as state reasons
// "com.norvo.status-reply.<stamp>.<part>.<length>.<hex>". The poll picks one reply out of the reasons,
// joins its parts into a 256-byte binary reply and decodes the fields the dialog compares with the driver
// settings. Subclasses override the field decoders and add fields; the transport, the choice of the reply
// and the field walk serve them unchanged. Main thread only.
#pragma once

#include <calderin/CDRXV2Exception.h>
#include <calderin/CDRXV2PMPrinter.h>

#include <platform/core/Date.h>
#include <platform/core/Object.h>
#include <platform/core/Value.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CDRXV2PrinterStatusReply : public platform::Object {
public:
    static constexpr std::size_t kReplySize = 256;
    using ReplyBinary = std::array<std::uint8_t, kReplySize>;

    CDRXV2PrinterStatusReply() = default;

    // Binds the reply to the printer; none fails.
    virtual OSStatus onInitialize(platform::Ref<CDRXV2PMPrinter> printer);

    // The request: 0 sent (or nothing done), 2 the queue cannot be asked now.
    virtual std::int32_t sendReplyPritnerStatusMessage();
    // The poll: 0 nothing new yet, 1 a new reply decoded, 2 queue stopped, 3 no reply within 30 s,
    // 4 the printer is offline. Every failure becomes one of these.
    virtual std::int32_t sendGetPritnerStatusMessage();

    int getStatusReplyPaperPathM1() const { return mStatusReplyPaperPathM1; }
    int getStatusReplyPaperPathM2() const { return mStatusReplyPaperPathM2; }
    std::uint16_t getStatusReplyRollPaperWidthDot() const { return mStatusReplyRollPaperWidthDot; }
    int getStatusReplyMediaTypeReply() const { return mStatusReplyMediaTypeReply; }
    std::uint16_t getStatusReplyMediaTypeID() const { return mStatusReplyMediaTypeID; }
    int getStatusReplyPaperRemainUnit() const { return mStatusReplyPaperRemainUnit; }
    std::uint16_t getStatusReplyPaperRemainCount() const { return mStatusReplyPaperRemainCount; }
    std::uint8_t getStatusReplyHDDOption() const { return mStatusReplyHDDOption; }
    std::uint8_t getStatusReplyPWSensor() const { return mStatusReplyPWSensor; }
    std::uint8_t getStatusReplyPSOption() const { return mStatusReplyPSOption; }
    std::uint8_t getStatusReplyPSPreview() const { return mStatusReplyPSPreview; }
    std::uint8_t getStatusReplyPaperOutputStacker() const { return mStatusReplyPaperOutputStacker; }
    bool HasStatusReplyPaperPath() const { return mHasStatusReplyPaperPath; }
    bool HasStatusReplyRollPaperWidth() const { return mHasStatusReplyRollPaperWidth; }
    bool HasStatusReplyMediaType() const { return mHasStatusReplyMediaType; }
    bool HasStatusReplyPaperRemain() const { return mHasStatusReplyPaperRemain; }
    bool HasStatusReplyPrinterHardwareInfo() const { return mHasStatusReplyPrinterHardwareInfo; }
    CDRXV2PMPrinter* getPMPrinter() const { return mPMPrinterP.get(); }
    std::int32_t getStatusReplyErrCondition() const { return mStatusReplyErrCondition; }

    // Copies the bytes into the reply; no field is decoded again.
    void setStatusReplyBinary(const ReplyBinary& binary) { mStatusReplyBinaryP = binary; }
    const ReplyBinary& getStatusReplyBinary() const { return mStatusReplyBinaryP; }
    // The kept state dictionary of the last accepted reply (null before one).
    const platform::Value& getPrinterStatusDictionary() const { return mPrinterStatusDicP; }

    // Joins the parts of the reply chosen from the kept dictionary and converts them into the binary reply.
    virtual OSStatus decodeStatusReplyWithStatusDictionary();
    virtual OSStatus prepareValuesWithStatusReplyBinary();
    virtual bool getPaperPathValueWithStatusReplyBinary();
    virtual bool getPaperWidthValueWithStatusReplyBinary();
    virtual bool getMediaTypeValueWithStatusReplyBinary();
    virtual bool getPaperRemainValueWithStatusReplyBinary();
    virtual bool getPrinterHardwareInfoWithStatusReplyBinary();
    bool getHDDOptionValueWithStatusReplyBinary();
    bool getPSOptionValueWithStatusReplyBinary();
    bool getPSPreviewValueWithStatusReplyBinary();
    bool getPWSensorValueWithStatusReplyBinary();
    bool getPaperOutputStackerValueWithStatusReplyBinary();

    // Yes when the reasons hold a well-formed part 0 of a reply ("40" header, a field area).
    bool isValidatePrinterStateWithStateDictionary(const platform::Value& state) const;
    // Yes when such a part 0 is also stamped at or after the last request.
    bool isNewStateWithStateDictionary(const platform::Value& state) const;
    bool isPrinterOfflineWithStateDictionary(const platform::Value& state) const;
    bool isOverTimeOutInterval() const;

    // Hex text into at most 256 bytes; -50 for a text of odd length or with a character that is no hex digit
    // (nothing is written then).
    static OSStatus convertStatusReplyString(std::string_view hex, ReplyBinary& outBinary);
    // The field `identifier` of the binary reply: its length and data; -50 when it is not there. The walk
    // never reads past the 256 bytes.
    OSStatus searchStatus(std::uint8_t identifier, std::uint16_t& outSize, ReplyBinary& outData) const;

    // One status-reply entry of the state reasons, read; none for any other reason or a malformed entry.
    struct ReplyEntry {
        long long stamp = 0; // seconds, local time read as the queue's software wrote it
        unsigned part = 0;
        std::string hex;
    };
    static std::optional<ReplyEntry> parseReplyEntry(std::string_view reason);
    // The date stamp "yyyyMMdd-HHmmss" in local time: seconds since 1970; none when it does not parse.
    static std::optional<long long> parseDateStamp(std::string_view stamp);
    static std::string formatDateStamp(platform::Date date);

protected:
    // The parts 0, 1 and 2 of the one reply the poll would take from `state`: the first part 0 that passes
    // the validity test and, when `needsNew`, is stamped at or after the request; the other parts only of
    // that reply (the same stamp), each the first of its number. None when no part 0 passes.
    std::optional<std::array<std::string, 3>> chooseReplyParts(const platform::Value& state, bool needsNew) const;
    // The data of field `identifier` copied into a zeroed buffer; no when the field is not there.
    bool readField(std::uint8_t identifier, ReplyBinary& outData, std::uint16_t* outSize = nullptr) const;

    platform::Ref<CDRXV2PMPrinter> mPMPrinterP;
    platform::Value mPrinterStatusDicP;
    std::optional<platform::Date> mWillSendCommandDateP;
    std::int32_t mStatusReplyErrCondition = 0;
    ReplyBinary mStatusReplyBinaryP {};
    int mStatusReplyPaperPathM1 = 0;
    int mStatusReplyPaperPathM2 = 0;
    std::uint16_t mStatusReplyRollPaperWidthDot = 0;
    int mStatusReplyMediaTypeReply = -1;
    std::uint16_t mStatusReplyMediaTypeID = 0xFFFF;
    int mStatusReplyPaperRemainUnit = 0;
    std::uint16_t mStatusReplyPaperRemainCount = 0;
    std::uint8_t mStatusReplyHDDOption = 0;
    std::uint8_t mStatusReplyPWSensor = 0;
    std::uint8_t mStatusReplyPSOption = 0;
    std::uint8_t mStatusReplyPSPreview = 0;
    std::uint8_t mStatusReplyPaperOutputStacker = 0;
    bool mHasStatusReplyPaperPath = false;
    bool mHasStatusReplyRollPaperWidth = false;
    bool mHasStatusReplyMediaType = false;
    bool mHasStatusReplyPaperRemain = false;
    bool mHasStatusReplyPrinterHardwareInfo = false;
};
