// One printer's status, asked for through its print queue and read back from the queue's state reasons.
//
// The request sends the queue the command "com.norvo.ReportPrinterStatus"; the queue's own software asks
// the printer and posts the reply, hex-coded and cut into at most three parts, as state reasons
// "com.norvo.status-reply.<stamp>.<part>.<length>.<hex>". The poll picks one reply out of the reasons,
// joins its parts into a 256-byte binary reply and decodes the fields the dialog compares with the driver
// settings: every field of the status table (CDRXV2StatusReplyFields.h), kept by field. Subclasses read
// more of the reply; the transport, the choice of the reply and the field walk serve them unchanged. Main
// thread only.
#pragma once

#include <calderin/CDRXV2Exception.h>
#include <calderin/CDRXV2PMPrinter.h>
#include <calderin/CDRXV2StatusReplyFields.h>

#include <platform/core/Date.h>
#include <platform/core/Object.h>
#include <platform/core/Value.h>

#include <array>
#include <cstdint>
#include <initializer_list>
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

    // The last reply's values of the fields in the table (calderin::status::kFields): the number at
    // `position` (the field's unread value before any reply, its missing value after a reply without it),
    // whether the last reply held the field, and a hardware flag's bits. A field outside the table throws.
    std::int32_t number(const calderin::status::Field& field, std::size_t position) const;
    bool has(const calderin::status::Field& field) const;
    std::uint8_t flag(const calderin::status::Flag& flag) const;

    int getStatusReplyPaperPathM1() const { return number(calderin::status::kPaperPath, 0); }
    int getStatusReplyPaperPathM2() const { return number(calderin::status::kPaperPath, 1); }
    std::uint16_t getStatusReplyRollPaperWidthDot() const { return wordOf(calderin::status::kRollWidth, 0); }
    int getStatusReplyMediaTypeReply() const { return number(calderin::status::kMedia, 0); }
    std::uint16_t getStatusReplyMediaTypeID() const { return wordOf(calderin::status::kMedia, 1); }
    int getStatusReplyPaperRemainUnit() const { return number(calderin::status::kPaperRemain, 0); }
    std::uint16_t getStatusReplyPaperRemainCount() const { return wordOf(calderin::status::kPaperRemain, 1); }
    std::uint8_t getStatusReplyHDDOption() const { return flag(calderin::status::kHardDiskOption); }
    std::uint8_t getStatusReplyPWSensor() const { return flag(calderin::status::kPaperWidthSensor); }
    std::uint8_t getStatusReplyPSOption() const { return flag(calderin::status::kPostScriptOption); }
    std::uint8_t getStatusReplyPSPreview() const { return flag(calderin::status::kPostScriptPreview); }
    std::uint8_t getStatusReplyPaperOutputStacker() const { return flag(calderin::status::kOutputStacker); }
    bool HasStatusReplyPaperPath() const { return has(calderin::status::kPaperPath); }
    bool HasStatusReplyRollPaperWidth() const { return has(calderin::status::kRollWidth); }
    bool HasStatusReplyMediaType() const { return has(calderin::status::kMedia); }
    bool HasStatusReplyPaperRemain() const { return has(calderin::status::kPaperRemain); }
    bool HasStatusReplyPrinterHardwareInfo() const { return has(calderin::status::kHardware); }
    CDRXV2PMPrinter* getPMPrinter() const { return mPMPrinterP.get(); }
    std::int32_t getStatusReplyErrCondition() const { return mStatusReplyErrCondition; }

    // Copies the bytes into the reply; no field is decoded again.
    void setStatusReplyBinary(const ReplyBinary& binary) { mStatusReplyBinaryP = binary; }
    const ReplyBinary& getStatusReplyBinary() const { return mStatusReplyBinaryP; }
    // The kept state dictionary of the last accepted reply (null before one).
    const platform::Value& getPrinterStatusDictionary() const { return mPrinterStatusDicP; }

    // Joins the parts of the reply chosen from the kept dictionary and converts them into the binary reply.
    virtual OSStatus decodeStatusReplyWithStatusDictionary();
    // Reads every field of the table from the binary reply, in the table's order.
    virtual OSStatus prepareValuesWithStatusReplyBinary();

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
    // For readers that take a field's values from elsewhere in the reply: the numbers from position 0 on,
    // the field then held; or the short form's missing values, the field then not held.
    void setNumbers(const calderin::status::Field& field, std::initializer_list<std::int32_t> numbers);
    void setMissing(const calderin::status::Field& field);
    // A number of the table that the printer sends as a word.
    std::uint16_t wordOf(const calderin::status::Field& field, std::size_t position) const
    {
        return static_cast<std::uint16_t>(number(field, position));
    }

    platform::Ref<CDRXV2PMPrinter> mPMPrinterP;
    platform::Value mPrinterStatusDicP;
    std::optional<platform::Date> mWillSendCommandDateP;
    std::int32_t mStatusReplyErrCondition = 0;
    ReplyBinary mStatusReplyBinaryP {};

private:
    struct FieldValues {
        bool held = false;
        std::array<std::int32_t, calderin::status::kMostNumbers> numbers {};
    };
    using AllFieldValues = std::array<FieldValues, calderin::status::kFields.size()>;
    static AllFieldValues unreadValues();
    void readTableField(std::size_t slot);

    AllFieldValues mFieldValues = unreadValues();
    std::array<std::uint8_t, calderin::status::kHardwareFlags.size()> mFlagValues {};
};
