/*
 * Asks a printer for a status report, finds the answer among the state reasons of its state
 * dictionary, and turns the hex text into bytes and then into field values. Sending a request
 * records its time, and each later poll accepts only a reply stamped no earlier than that. A poll
 * must store the dictionary, decode it and read the fields in that order, since each step works on
 * the member the one before it filled. Both message calls answer with mStatusReplyErrCondition: 0
 * nothing yet, 1 values read, 2 printer unusable or command not sent, 3 timed out, 4 offline
 * report.
 */
#include <calderin/CDRXV2PrinterStatusReply.h>

#include <calderin/CDRXV2StatusReplyFields.h>
#include <calderin/UDRXV2Env.h>

#include <platform/core/Clock.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

using platform::Value;
namespace fields = calderin::status;

namespace {

// Holds three dots, so after splitting a reason at its dots the stamp is the piece at index 3.
constexpr std::string_view kReplyPrefix = "com.norvo.status-reply.";
constexpr std::string_view kOfflineReason = "offline-report";
constexpr std::string_view kStatusCommand = "com.norvo.ReportPrinterStatus";
constexpr double kTimeOutSeconds = 30.0;
// Counts hex digits, not bytes: 254 digits carry 127 bytes.
constexpr std::size_t kPartLimit = 254;
// Also in hex digits, so 256 bytes. Three full parts would come to 762 digits and are refused when
// joined.
constexpr std::size_t kJoinedLimit = 512;
constexpr std::size_t kFieldArea = 12;

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects a character that isHexDigit has accepted; anything else falls through to the last line
// and gives a meaningless number.
unsigned hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return unsigned(c - '0');
    if (c >= 'a' && c <= 'f')
        return unsigned(c - 'a' + 10);
    return unsigned(c - 'A' + 10);
}

// A number of hex digits only; none for an empty text, another character or more than 8 digits.
std::optional<unsigned> hexNumber(std::string_view text)
{
    // Eight digits fill 32 bits exactly, so the multiplication below cannot overflow.
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (!isHexDigit(c))
            return std::nullopt;
        // "1f" gives 1, then 1 * 16 + 15 = 31.
        value = value * 16 + hexValue(c);
    }
    return value;
}

// The pieces are views into the text, which must outlive them. Empty pieces are kept, so "a..b"
// gives three, and a text without dots comes back as one piece.
std::vector<std::string_view> splitAtDots(std::string_view text)
{
    std::vector<std::string_view> parts;
    for (;;) {
        auto dot = text.find('.');
        parts.push_back(text.substr(0, dot));
        if (dot == std::string_view::npos)
            return parts;
        text.remove_prefix(dot + 1);
    }
}

// The state reasons of a state dictionary; -108 when the dictionary or the key is missing.
Value reasonsOf(const Value& state)
{
    DRX_REQUIRE(state.isDictionary(), kDRXMemFullErr);
    Value reasons = state.get("printer-state-reasons");
    DRX_REQUIRE(reasons.isArray(), kDRXMemFullErr);
    return reasons;
}

// Part 0 carries the reply's header: "40" first, and a field area whose length (bytes 10 and 11) is not 0.
bool isValidPartZero(const CDRXV2PrinterStatusReply::ReplyEntry& entry)
{
    // Two digits make a byte, so 24 digits are the 12 bytes ahead of the fields, and digits 20 to
    // 23 are bytes 10 and 11. The size test has to come first, because compare throws when its
    // start lies past the end.
    return entry.part == 0 && entry.hex.size() >= 24 && entry.hex.compare(0, 2, "40") == 0
        && entry.hex.compare(20, 4, "0000") != 0;
}

} // namespace

// Reads the stamp as local time and returns seconds since the epoch, so that stamps can be
// compared as plain numbers.
std::optional<long long> CDRXV2PrinterStatusReply::parseDateStamp(std::string_view stamp)
{
    // "yyyyMMdd-HHmmss", digits only around the one dash.
    if (stamp.size() != 15 || stamp[8] != '-')
        return std::nullopt;
    for (std::size_t i = 0; i < stamp.size(); ++i)
        if (i != 8 && (stamp[i] < '0' || stamp[i] > '9'))
            return std::nullopt;
    auto number = [&](std::size_t at, std::size_t count) {
        int value = 0;
        for (std::size_t i = at; i < at + count; ++i)
            value = value * 10 + (stamp[i] - '0');
        return value;
    };
    std::tm fields {};
    // std::tm counts years from 1900 and months from 0: "20240315-101500" gives 124 and 2.
    fields.tm_year = number(0, 4) - 1900;
    fields.tm_mon = number(4, 2) - 1;
    fields.tm_mday = number(6, 2);
    fields.tm_hour = number(9, 2);
    fields.tm_min = number(11, 2);
    fields.tm_sec = number(13, 2);
    // Lets mktime find out whether daylight saving applies; a fixed 0 would move summer stamps by
    // an hour.
    fields.tm_isdst = -1;
    if (fields.tm_mon > 11 || fields.tm_mday < 1 || fields.tm_mday > 31 || fields.tm_hour > 23 || fields.tm_min > 59
        || fields.tm_sec > 60)
        return std::nullopt;
    const std::time_t seconds = std::mktime(&fields);
    // mktime reports failure as -1, so the second just before the epoch is refused along with real
    // failures.
    if (seconds == static_cast<std::time_t>(-1))
        return std::nullopt;
    return static_cast<long long>(seconds);
}

// Counterpart of parseDateStamp, also in local time. A failure gives an empty text, which
// parseDateStamp refuses in turn.
std::string CDRXV2PrinterStatusReply::formatDateStamp(platform::Date date)
{
    // floor goes to the earlier second for times before 1970 too, where a bare cast would round
    // towards zero.
    const std::time_t seconds = static_cast<std::time_t>(std::floor(date.unixTime()));
    std::tm fields {};
    if (!localtime_r(&seconds, &fields))
        return {};
    char text[32];
    // strftime returns the length without the terminator; a year of five digits would give 16 and
    // is refused.
    if (std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &fields) != 15)
        return {};
    return text;
}

// Takes one reason apart and returns nothing unless every piece fits. The length piece is itself
// hex and counts digits, not bytes: "18" announces 24 digits, which are 12 bytes.
std::optional<CDRXV2PrinterStatusReply::ReplyEntry> CDRXV2PrinterStatusReply::parseReplyEntry(std::string_view reason)
{
    if (!reason.starts_with(kReplyPrefix))
        return std::nullopt;
    const auto parts = splitAtDots(reason);
    // com, norvo, status-reply, stamp, part, length, hex.
    if (parts.size() != 7)
        return std::nullopt;
    auto stamp = parseDateStamp(parts[3]);
    auto part = hexNumber(parts[4]);
    auto length = hexNumber(parts[5]);
    const std::string_view hex = parts[6];
    // A part whose text is no whole run of bytes, or whose length says otherwise, is refused.
    if (!stamp || !part || *part > 2 || !length || *length != hex.size() || hex.empty() || hex.size() % 2 != 0
        || hex.size() > kPartLimit)
        return std::nullopt;
    for (char c : hex)
        if (!isHexDigit(c))
            return std::nullopt;
    // The digits are copied, so the entry does not depend on the reason's text staying alive.
    return ReplyEntry { *stamp, *part, std::string(hex) };
}

// Takes over the reference. A null printer is refused before the move, so the one held earlier
// stays, and a status dictionary that already exists is kept.
OSStatus CDRXV2PrinterStatusReply::onInitialize(platform::Ref<CDRXV2PMPrinter> printer)
{
    return drxStatus([&] {
        DRX_REQUIRE(printer, kDRXMemFullErr);
        mPMPrinterP = std::move(printer);
        if (UDRXV2Env::isAboveOSVersion(0x1060) && !mPrinterStatusDicP.isDictionary())
            mPrinterStatusDicP = Value::dictionary();
    });
}

// Sends the command only to an idle or processing printer. On a system not above 0x1060 nothing is
// sent and the result is 0.
std::int32_t CDRXV2PrinterStatusReply::sendReplyPritnerStatusMessage()
{
    mStatusReplyErrCondition = 0;
    if (!UDRXV2Env::isAboveOSVersion(0x1060))
        return mStatusReplyErrCondition;
    platform::print::Printer::State state {};
    if (!mPMPrinterP || mPMPrinterP->getState(state) != kDRXNoErr
        || (state != platform::print::Printer::State::Idle && state != platform::print::Printer::State::Processing)) {
        mStatusReplyErrCondition = 2;
        return mStatusReplyErrCondition;
    }
    // Taken before the command goes out, so that a reply stamped while it is being sent still
    // counts as new.
    mWillSendCommandDateP = platform::Date::now();
    if (mPMPrinterP->sendCommand(kStatusCommand, "Printer State") != kDRXNoErr)
        mStatusReplyErrCondition = 2;
    return mStatusReplyErrCondition;
}

// One poll for the answer, meant to be repeated while it returns 0. Results set inside the lambda
// survive its early returns, because they live in the member.
std::int32_t CDRXV2PrinterStatusReply::sendGetPritnerStatusMessage()
{
    mStatusReplyErrCondition = 0;
    if (UDRXV2Env::isAboveOSVersion(0x1060)) {
        const OSStatus status = drxCaught([&] {
            DRX_REQUIRE(mPMPrinterP, kDRXMemFullErr);
            // One question to the server for both, so that a tick waits on it once.
            platform::print::Printer::State state {};
            Value copied;
            DRX_CHECK(mPMPrinterP->copyLiveState(state, copied));
            if (state == platform::print::Printer::State::Stopped) {
                mStatusReplyErrCondition = 2;
                return;
            }
            // Without a new reply the condition stays 0, even if the dictionary carries the
            // offline reason.
            if (!isNewStateWithStateDictionary(copied))
                return;
            if (isPrinterOfflineWithStateDictionary(copied)) {
                mStatusReplyErrCondition = 4;
                return;
            }
            // Must be stored before decoding, which chooses the reply parts from this member
            // again.
            mPrinterStatusDicP = copied;
            DRX_CHECK(decodeStatusReplyWithStatusDictionary());
            DRX_CHECK(prepareValuesWithStatusReplyBinary());
            // Reached only after both steps succeeded; a failed one leaves 0, and the next poll
            // tries again or times out.
            mStatusReplyErrCondition = 1;
        });
        if (mStatusReplyErrCondition == 2)
            return mStatusReplyErrCondition;
        (void)status; // a failed read or decode is no reply yet
    }
    // Tested last, so a reply or offline report found by a late poll wins over the timeout.
    if (mStatusReplyErrCondition == 0 && isOverTimeOutInterval())
        mStatusReplyErrCondition = 3;
    return mStatusReplyErrCondition;
}

bool CDRXV2PrinterStatusReply::isOverTimeOutInterval() const
{
    // With no request on record there is nothing to wait for.
    if (!mWillSendCommandDateP)
        return false;
    // Exactly 30 seconds already counts as over.
    return platform::Date::now().secondsSinceReferenceDate() - mWillSendCommandDateP->secondsSinceReferenceDate()
        >= kTimeOutSeconds;
}

// Returns the hex of parts 0, 1 and 2 of one reply, with an empty text for a missing part 1 or 2.
// It takes the first valid part 0 in the order of the reasons, not the newest, and joins the
// others by equal stamp.
std::optional<std::array<std::string, 3>> CDRXV2PrinterStatusReply::chooseReplyParts(
    const Value& state, bool needsNew) const
{
    std::optional<long long> requested;
    if (needsNew) {
        // The request's time as a stamp would carry it: whole seconds.
        if (!mWillSendCommandDateP)
            return std::nullopt;
        // A request at 10:15:00.7 becomes 10:15:00; with the fraction kept, a reply stamped in
        // that same second would look older than the request.
        requested = parseDateStamp(formatDateStamp(*mWillSendCommandDateP));
        if (!requested)
            return std::nullopt;
    }
    std::vector<ReplyEntry> entries;
    const Value reasons = reasonsOf(state);
    for (const auto& reason : reasons.asArray()) {
        if (!reason.isString())
            continue;
        if (auto entry = parseReplyEntry(reason.asString()))
            entries.push_back(std::move(*entry));
    }
    // Points into entries, which must not grow from here on.
    const ReplyEntry* first = nullptr;
    for (const auto& entry : entries) {
        if (isValidPartZero(entry) && (!requested || entry.stamp >= *requested)) {
            first = &entry;
            break;
        }
    }
    if (!first)
        return std::nullopt;
    std::array<std::string, 3> parts { first->hex, {}, {} };
    for (const auto& entry : entries) {
        // Parts of another reply never join this one.
        if (entry.stamp != first->stamp || entry.part == 0 || !parts[entry.part].empty())
            continue;
        // The index fits because parseReplyEntry refuses part numbers above 2. Of duplicates, the
        // first one stays.
        parts[entry.part] = entry.hex;
    }
    return parts;
}

// Accepts a valid reply of any age, whereas the check for a new state also needs a recorded
// request and a stamp not older than it.
bool CDRXV2PrinterStatusReply::isValidatePrinterStateWithStateDictionary(const Value& state) const
{
    return drxBool([&] { return chooseReplyParts(state, false).has_value(); });
}

bool CDRXV2PrinterStatusReply::isNewStateWithStateDictionary(const Value& state) const
{
    return drxBool([&] { return chooseReplyParts(state, true).has_value(); });
}

bool CDRXV2PrinterStatusReply::isPrinterOfflineWithStateDictionary(const Value& state) const
{
    return drxBool([&] {
        const Value reasons = reasonsOf(state);
        // The whole reason has to match; a longer text that merely begins this way does not count.
        for (const auto& reason : reasons.asArray())
            if (reason.isString() && reason.asString() == kOfflineReason)
                return true;
        return false;
    });
}

// Converts into a local array and assigns it only on success, so a failure keeps the bytes of the
// previous reply.
OSStatus CDRXV2PrinterStatusReply::decodeStatusReplyWithStatusDictionary()
{
    return drxStatus([&] {
        auto parts = chooseReplyParts(mPrinterStatusDicP, true);
        DRX_REQUIRE(parts, kDRXParamErr);
        std::string joined = (*parts)[0] + (*parts)[1] + (*parts)[2];
        DRX_REQUIRE(joined.size() <= kJoinedLimit, kDRXParamErr);
        // Zeroed because the conversion writes only as many bytes as the text holds.
        ReplyBinary binary {};
        DRX_CHECK(convertStatusReplyString(joined, binary));
        mStatusReplyBinaryP = binary;
    });
}

// Checks the whole text before writing, so a refused text leaves outBinary untouched. Digits
// beyond kReplySize bytes are dropped, and bytes past a short text keep their old values.
OSStatus CDRXV2PrinterStatusReply::convertStatusReplyString(std::string_view hex, ReplyBinary& outBinary)
{
    if (hex.size() % 2 != 0)
        return kDRXParamErr;
    for (char c : hex)
        if (!isHexDigit(c))
            return kDRXParamErr;
    const std::size_t count = std::min(hex.size() / 2, kReplySize);
    // "4A" gives 4 * 16 + 10 = 74.
    for (std::size_t i = 0; i < count; ++i)
        outBinary[i] = static_cast<std::uint8_t>(hexValue(hex[2 * i]) * 16 + hexValue(hex[2 * i + 1]));
    return kDRXNoErr;
}

// Walks the fields, each an identifier byte, a size byte and then that many data bytes, and copies
// out the first match. Bytes of outData past the field's size are not touched.
OSStatus CDRXV2PrinterStatusReply::searchStatus(
    std::uint8_t identifier, std::uint16_t& outSize, ReplyBinary& outData) const
{
    // The low byte comes first: 0x2C followed by 0x01 makes 300.
    const std::size_t length = mStatusReplyBinaryP[10] | (std::size_t(mStatusReplyBinaryP[11]) << 8);
    if (length == 0)
        return kDRXParamErr;
    const std::size_t end = std::min(kFieldArea + length, kReplySize);
    std::size_t at = kFieldArea;
    while (at < end) {
        if (at + 2 > kReplySize)
            return kDRXParamErr;
        const std::uint8_t id = mStatusReplyBinaryP[at];
        const std::size_t size = mStatusReplyBinaryP[at + 1];
        // The data must lie within the reply before it is copied, which also makes it fit outData,
        // an array of the same type.
        if (at + 2 + size > kReplySize)
            return kDRXParamErr;
        if (id == identifier) {
            outSize = static_cast<std::uint16_t>(size);
            std::copy_n(mStatusReplyBinaryP.begin() + static_cast<std::ptrdiff_t>(at + 2), size, outData.begin());
            return kDRXNoErr;
        }
        // A field at 12 with size 3 puts the next one at 17. Even an empty field moves on by 2, so
        // the loop ends.
        at += 2 + size;
    }
    return kDRXParamErr;
}

// Clears outData first, so a short field reads as zeros past its end and a missing one as all
// zeros. outSize is written only when the field is found.
bool CDRXV2PrinterStatusReply::readField(std::uint8_t identifier, ReplyBinary& outData, std::uint16_t* outSize) const
{
    outData.fill(0);
    std::uint16_t size = 0;
    if (searchStatus(identifier, size, outData) != kDRXNoErr)
        return false;
    if (outSize)
        *outSize = size;
    return true;
}

CDRXV2PrinterStatusReply::AllFieldValues CDRXV2PrinterStatusReply::unreadValues()
{
    AllFieldValues values;
    for (std::size_t slot = 0; slot < fields::kFields.size(); ++slot)
        values[slot].numbers = fields::kFields[slot].unread;
    return values;
}

std::int32_t CDRXV2PrinterStatusReply::number(const fields::Field& field, std::size_t position) const
{
    return mFieldValues[fields::slotOf(field)].numbers.at(position);
}

bool CDRXV2PrinterStatusReply::has(const fields::Field& field) const
{
    return mFieldValues[fields::slotOf(field)].held;
}

// Returns the masked byte, so a set flag is nonzero but not necessarily 1: a mask of 0x04 gives 4.
std::uint8_t CDRXV2PrinterStatusReply::flag(const fields::Flag& flag) const
{
    return mFlagValues[fields::slotOf(flag)];
}

// Marks the field as held. Surplus numbers are dropped, and positions beyond a shorter list keep
// their values.
void CDRXV2PrinterStatusReply::setNumbers(const fields::Field& field, std::initializer_list<std::int32_t> numbers)
{
    auto& values = mFieldValues[fields::slotOf(field)];
    values.held = true;
    std::copy_n(numbers.begin(), std::min(numbers.size(), values.numbers.size()), values.numbers.begin());
}

void CDRXV2PrinterStatusReply::setMissing(const fields::Field& field)
{
    auto& values = mFieldValues[fields::slotOf(field)];
    values.held = false;
    // Only the short form's positions are reset here; those of the long form keep what they had.
    std::copy_n(field.missing.begin(), field.shortestCount, values.numbers.begin());
}

// Works on the decoded bytes, in table order. The order matters, since a missing number field
// resets the long-form values of the whole table and only fields read after it put theirs back.
OSStatus CDRXV2PrinterStatusReply::prepareValuesWithStatusReplyBinary()
{
    return drxStatus([&] {
        for (std::size_t slot = 0; slot < fields::kFields.size(); ++slot)
            readTableField(slot);
    });
}

void CDRXV2PrinterStatusReply::readTableField(std::size_t slot)
{
    const auto& field = fields::kFields[slot];
    auto& values = mFieldValues[slot];
    ReplyBinary data;
    std::uint16_t size = 0;
    values.held = readField(field.id, data, &size);
    switch (field.shape) {
    case fields::Shape::Numbers:
        if (!values.held) {
            setMissing(field);
            // No second roll without the whole of its fields: the long forms read before are gone, and a
            // field read after brings back only its own.
            for (std::size_t other = 0; other < fields::kFields.size(); ++other) {
                const auto& otherField = fields::kFields[other];
                // With a shortest count of 2 and a longest of 5, positions 2, 3 and 4 are reset.
                for (std::size_t position = otherField.shortestCount; position < otherField.longestCount; ++position)
                    mFieldValues[other].numbers[position] = otherField.missing[position];
            }
            return;
        }
        // A short field reads as zeros past its end; the long form's values change only with a long form.
        for (std::size_t position = 0; position < field.shortestCount; ++position)
            values.numbers[position] = field.numberAt(data.data(), position);
        // Only the exact long size counts; a field of any other size, even a larger one, is read
        // as the short form.
        if (size == field.longFormBytes())
            for (std::size_t position = field.shortestCount; position < field.longestCount; ++position)
                values.numbers[position] = field.numberAt(data.data(), position);
        return;
    case fields::Shape::Flags:
        // Read flag by flag up to the first that fails: a reply without the field clears only the first.
        if (!values.held) {
            mFlagValues.front() = 0;
            return;
        }
        // A flag whose byte lies past the end of a short field reads as 0, because readField
        // cleared the data.
        for (std::size_t index = 0; index < fields::kHardwareFlags.size(); ++index)
            mFlagValues[index] = data[fields::kHardwareFlags[index].byte] & fields::kHardwareFlags[index].mask;
        return;
    case fields::Shape::Bytes:
        return; // parsed by the reader that knows it
    }
}
