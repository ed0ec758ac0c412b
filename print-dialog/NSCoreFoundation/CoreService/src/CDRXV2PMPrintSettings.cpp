/*
 * Holds one print settings ticket, a dictionary Value in mPrintSettings, and gives typed access to
 * its entries. The general reads go through getCFTypeRef and the writes through setCFTypeRef,
 * which refuse a missing dictionary and an empty key; typed getters and setters add their own
 * checks on top. A dictionary therefore has to be attached, created or unflattened before a value
 * can be stored. The getters for copies, collation, pages and duplex put a default in place of an
 * unusable entry and fail only when the ticket or the system version rules them out.
 */
#include <calderin/CDRXV2PMPrintSettings.h>

#include <calderin/UDRXV2Env.h>
#include <calderin/UDRXV2FlattenedTicket.h>


#include <cmath>
#include <cstdio>
#include <limits>

namespace {
// Tickets are stored and exchanged under these names, so changing one would make existing tickets
// read as if the entry were absent.
constexpr const char* kCopies = "com.apple.print.PrintSettings.PMCopies";
constexpr const char* kCollate = "com.apple.print.PrintSettings.PMCopyCollate";
constexpr const char* kFirstPage = "com.apple.print.PrintSettings.PMFirstPage";
constexpr const char* kLastPage = "com.apple.print.PrintSettings.PMLastPage";
constexpr const char* kPageRange = "com.apple.print.PrintSettings.PMPageRange";
constexpr const char* kJobName = "com.apple.print.JobInfo.PMJobName";
constexpr const char* kDuplexing = "com.apple.print.PrintSettings.PMDuplexing";
constexpr std::uint32_t kDuplexNone = 1;
// Every page, as the print system says it.
constexpr std::uint32_t kAllPages = std::numeric_limits<std::uint32_t>::max();
constexpr const char* kLayoutNUp = "com.apple.print.PrintSettings.PMLayoutNUp";
constexpr const char* kLayoutRows = "com.apple.print.PrintSettings.PMLayoutRows";
constexpr const char* kLayoutColumns = "com.apple.print.PrintSettings.PMLayoutColumns";
constexpr const char* kLayoutDirection = "com.apple.print.PrintSettings.PMLayoutDirection";
} // namespace

OSStatus CDRXV2PMPrintSettings::attach(platform::Value printSettings)
{
    // Refused before the move, so a wrong value leaves the current ticket in place.
    if (!printSettings.isDictionary())
        return kDRXParamErr;
    mPrintSettings = std::move(printSettings);
    return kDRXNoErr;
}

OSStatus CDRXV2PMPrintSettings::createPrintSettings()
{
    mPrintSettings = platform::Value::dictionary();
    return kDRXNoErr;
}

OSStatus CDRXV2PMPrintSettings::getCFTypeRef(std::string_view key, platform::Value& outValue) const
{
    if (!mPrintSettings.isDictionary() || key.empty())
        return kDRXParamErr;
    auto value = mPrintSettings.get(key);
    // A null entry counts as absent, which matches setCFTypeRef, where storing null removes the
    // key.
    if (value.isNull())
        return kDRXParamErr;
    outValue = value;
    return kDRXNoErr;
}

OSStatus CDRXV2PMPrintSettings::getString(std::string_view key, std::string& outValue) const
{
    platform::Value value;
    if (getCFTypeRef(key, value) != kDRXNoErr || !value.isString())
        return kDRXParamErr;
    outValue = value.asString();
    return kDRXNoErr;
}

OSStatus CDRXV2PMPrintSettings::setCFTypeRef(std::string_view key, platform::Value value, bool)
{
    // The ticket keeps no lock flags: the plug-in's values are all stored unlocked.
    if (!mPrintSettings.isDictionary() || key.empty())
        return kDRXParamErr;
    // Null means remove, and this succeeds whether or not the key was there; removeKeyValue relies
    // on it.
    if (value.isNull()) {
        mPrintSettings.remove(key);
        return kDRXNoErr;
    }
    return mPrintSettings.set(std::string(key), std::move(value)) ? kDRXNoErr : kDRXParamErr;
}

OSStatus CDRXV2PMPrintSettings::setString(std::string_view key, std::string_view value, bool isLocked)
{
    return setCFTypeRef(key, platform::Value::string(std::string(value)), isLocked);
}

OSStatus CDRXV2PMPrintSettings::getFlipHorizontal(bool& outFlip) const
{
    std::string mirror;
    // Only the exact text "true" flips; an absent key, another type or "True" gives false, and the
    // call itself still succeeds.
    outFlip = getString("mirror", mirror) == kDRXNoErr && mirror == "true";
    return kDRXNoErr;
}

OSStatus CDRXV2PMPrintSettings::getNUp(
    bool& outNUp, std::uint32_t& outRows, std::uint32_t& outColumns, std::uint16_t& outDirection) const
{
    // The outputs start as plain one-up printing, 1 row by 1 column, so an absent or false N-up
    // flag can return success at once.
    outNUp = false;
    outRows = 1;
    outColumns = 1;
    outDirection = 1;
    bool nUp = false;
    if (getValue(kLayoutNUp, nUp) != kDRXNoErr || !nUp)
        return kDRXNoErr;
    // Each part that cannot be read keeps its single-page value.
    std::int32_t number = 0;
    if (getValue(kLayoutRows, number) == kDRXNoErr)
        outRows = static_cast<std::uint32_t>(number);
    if (getValue(kLayoutColumns, number) == kDRXNoErr)
        outColumns = static_cast<std::uint32_t>(number);
    if (getValue(kLayoutDirection, number) == kDRXNoErr)
        outDirection = static_cast<std::uint16_t>(number & 0xFFFF);
    outNUp = true;
    return kDRXNoErr;
}

OSStatus CDRXV2PMPrintSettings::getPaperInfoIsSuggested(bool& outSuggested) const
{
    platform::Value value;
    // An integer serves as well as a boolean here, while a text such as "true" is refused.
    if (getCFTypeRef("PaperInfoIsSuggested", value) != kDRXNoErr || !(value.isBoolean() || value.isInteger()))
        return kDRXParamErr;
    outSuggested = value.toBoolean(false);
    return kDRXNoErr;
}

OSStatus CDRXV2PMPrintSettings::getPaperInfoDictionary(platform::Value& outPaperInfo) const
{
    platform::Value value;
    if (getCFTypeRef("com.apple.print.subTicket.paper_info_ticket", value) != kDRXNoErr || !value.isDictionary())
        return kDRXParamErr;
    outPaperInfo = value;
    return kDRXNoErr;
}

OSStatus CDRXV2PMPrintSettings::getPaperInfoDictionary(platform::Ref<CDRXV2PMPaperInfo>& outPaperInfo) const
{
    // Made before the lookup, so the caller gets an object even on failure; it then has no ticket
    // attached, and only the status tells the two cases apart.
    outPaperInfo = platform::Ref<CDRXV2PMPaperInfo>(new CDRXV2PMPaperInfo, platform::adoptRef);
    platform::Value ticket;
    if (getPaperInfoDictionary(ticket) != kDRXNoErr)
        return kDRXParamErr;
    outPaperInfo->attach(std::move(ticket));
    return kDRXNoErr;
}

OSStatus CDRXV2PMPrintSettings::removeKeyValue(std::string_view key, bool isLocked)
{
    return setCFTypeRef(key, platform::Value(), isLocked);
}

OSStatus CDRXV2PMPrintSettings::getDictionary(std::string_view key, platform::Value& outValue) const
{
    platform::Value value;
    if (getCFTypeRef(key, value) != kDRXNoErr || !value.isDictionary())
        return kDRXParamErr;
    outValue = value;
    return kDRXNoErr;
}

OSStatus CDRXV2PMPrintSettings::setArray(std::string_view key, platform::Value array, bool isLocked)
{
    // The type is checked here because setCFTypeRef takes other types too, and a null would remove
    // the key instead of failing.
    if (!array.isArray())
        return kDRXParamErr;
    return setCFTypeRef(key, std::move(array), isLocked);
}

// Reads an entry that holds a whole number within 32 bits: a boolean becomes 1 or 0, an integer is
// range-checked, and a real counts only if it has no fraction. 3.0 gives 3, while 2.5, 3000000000
// and the text "3" are refused with outValue untouched. The bool, copies, duplex and N-up readers
// depend on this.
OSStatus CDRXV2PMPrintSettings::getValue(std::string_view key, std::int32_t& outValue) const
{
    platform::Value value;
    if (getCFTypeRef(key, value) != kDRXNoErr)
        return kDRXParamErr;
    if (value.isBoolean()) {
        outValue = value.toBoolean() ? 1 : 0;
        return kDRXNoErr;
    }
    if (value.isInteger()) {
        const auto number = value.toInteger();
        if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
            return kDRXParamErr;
        outValue = static_cast<std::int32_t>(number);
        return kDRXNoErr;
    }
    if (!value.isReal())
        return kDRXParamErr;
    const double real = value.asReal();
    // The comparison is negated so that NaN, for which both range tests are false, is refused as
    // well. The range check must come before the cast, which is undefined for a real that does not
    // fit.
    if (!(real >= std::numeric_limits<std::int32_t>::min() && real <= std::numeric_limits<std::int32_t>::max())
        || std::trunc(real) != real)
        return kDRXParamErr;
    outValue = static_cast<std::int32_t>(real);
    return kDRXNoErr;
}

OSStatus CDRXV2PMPrintSettings::getValue(std::string_view key, double& outValue) const
{
    platform::Value value;
    if (getCFTypeRef(key, value) != kDRXNoErr || !value.isNumber())
        return kDRXParamErr;
    if (value.isInteger()) {
        // A 64-bit integer beyond 2^53 has no exact double.
        const auto number = value.toInteger();
        // The round trip shows the loss: 9007199254740993 comes back as 9007199254740992 and is
        // refused.
        if (static_cast<std::int64_t>(static_cast<double>(number)) != number)
            return kDRXParamErr;
    }
    outValue = value.toReal();
    return kDRXNoErr;
}

OSStatus CDRXV2PMPrintSettings::getValue(std::string_view key, bool& outValue) const
{
    // Goes through the integer reader, so a stored 2 counts as true and a text is refused.
    std::int32_t number = 0;
    if (getValue(key, number) != kDRXNoErr)
        return kDRXParamErr;
    outValue = number != 0;
    return kDRXNoErr;
}

// Numbers are stored unlocked whatever the caller asks, as the print system's own numeric setters do.
OSStatus CDRXV2PMPrintSettings::setValue(std::string_view key, std::int32_t value, bool)
{
    return setCFTypeRef(key, platform::Value::integer(value), false);
}

OSStatus CDRXV2PMPrintSettings::setValue(std::string_view key, std::uint32_t value, bool)
{
    return setCFTypeRef(key, platform::Value::integer(static_cast<std::int32_t>(value)), false);
}

OSStatus CDRXV2PMPrintSettings::setValue(std::string_view key, std::int64_t value, bool)
{
    return setCFTypeRef(key, platform::Value::integer(value), false);
}

OSStatus CDRXV2PMPrintSettings::setValue(std::string_view key, std::uint64_t value, bool)
{
    return setCFTypeRef(key, platform::Value::integer(static_cast<std::int64_t>(value)), false);
}

OSStatus CDRXV2PMPrintSettings::setValue(std::string_view key, double value, bool)
{
    return setCFTypeRef(key, platform::Value::real(value), false);
}

OSStatus CDRXV2PMPrintSettings::getCollate(bool& outCollate) const
{
    // Tested here since a failed getValue alone cannot tell a missing ticket, which is an error,
    // from a missing entry, which means collated.
    if (!mPrintSettings.isDictionary())
        return kDRXParamErr;
    if (getValue(kCollate, outCollate) != kDRXNoErr)
        outCollate = true;
    return kDRXNoErr;
}

OSStatus CDRXV2PMPrintSettings::setCollate(bool collate)
{
    return setCFTypeRef(kCollate, platform::Value::boolean(collate), false);
}

OSStatus CDRXV2PMPrintSettings::getCopies(std::uint32_t& outCopies) const
{
    if (!mPrintSettings.isDictionary())
        return kDRXParamErr;
    std::int32_t copies = 1;
    // getValue may have stored a zero or negative count, so the default is set again here.
    if (getValue(kCopies, copies) != kDRXNoErr || copies < 1)
        copies = 1;
    outCopies = static_cast<std::uint32_t>(copies);
    return kDRXNoErr;
}

OSStatus CDRXV2PMPrintSettings::setCopies(std::uint32_t copies, bool isLock)
{
    // The upper bound is what getCopies can read back: a larger count would fail its signed 32-bit
    // reader and turn into 1 copy.
    if (copies < 1 || copies > std::uint32_t(std::numeric_limits<std::int32_t>::max()))
        return kDRXParamErr;
    return setCFTypeRef(kCopies, platform::Value::integer(copies), isLock);
}

OSStatus CDRXV2PMPrintSettings::getFirstPage(std::uint32_t* outFirst, std::uint32_t* outLast) const
{
    if (!mPrintSettings.isDictionary())
        return kDRXParamErr;
    // Each page falls back on its own: a value below 1, above kAllPages or not a number gives 1
    // for the first page and kAllPages for the last. The two are not compared with each other.
    auto page = [&](const char* key, std::uint32_t fallback) {
        const auto value = mPrintSettings.get(key);
        const auto number = value.isNumber() ? value.toInteger() : 0;
        return number >= 1 && number <= kAllPages ? static_cast<std::uint32_t>(number) : fallback;
    };
    // Either pointer may be null when the caller wants only one page.
    if (outFirst)
        *outFirst = page(kFirstPage, 1);
    if (outLast)
        *outLast = page(kLastPage, kAllPages);
    return kDRXNoErr;
}

OSStatus CDRXV2PMPrintSettings::getPageRange(std::uint32_t* outMinimum, std::uint32_t* outMaximum) const
{
    if (!mPrintSettings.isDictionary())
        return kDRXParamErr;
    const auto range = mPrintSettings.get(kPageRange);
    std::uint32_t minimum = 1;
    std::uint32_t maximum = kAllPages;
    if (range.isArray() && range.size() == 2 && range.at(0).isNumber() && range.at(1).isNumber()) {
        const auto low = range.at(0).toInteger();
        const auto high = range.at(1).toInteger();
        // The pair is taken whole or not at all: [2, 5] gives 2 to 5, while [5, 2] or [0, 5]
        // leaves 1 to kAllPages.
        if (low >= 1 && high >= low && high <= kAllPages) {
            minimum = static_cast<std::uint32_t>(low);
            maximum = static_cast<std::uint32_t>(high);
        }
    }
    if (outMinimum)
        *outMinimum = minimum;
    if (outMaximum)
        *outMaximum = maximum;
    return kDRXNoErr;
}

OSStatus CDRXV2PMPrintSettings::getJobName(std::string& outName) const
{
    return getString(kJobName, outName);
}

OSStatus CDRXV2PMPrintSettings::setJobName(std::string_view name)
{
    return setString(kJobName, name, false);
}

OSStatus CDRXV2PMPrintSettings::createDataRepresentation(std::string& outData) const
{
    return UDRXV2FlattenedTicket::write(mPrintSettings, outData);
}

OSStatus CDRXV2PMPrintSettings::createWithDataRepresentation(std::string_view data)
{
    return UDRXV2FlattenedTicket::read(data, mPrintSettings);
}

OSStatus CDRXV2PMPrintSettings::flattenPrintSettings(std::string_view systemPath) const
{
    return UDRXV2FlattenedTicket::writeFile(mPrintSettings, systemPath);
}

OSStatus CDRXV2PMPrintSettings::unflattenPrintSettings(std::string_view systemPath)
{
    std::string data;
    if (UDRXV2FlattenedTicket::readFile(systemPath, data) != kDRXNoErr)
        return kDRXParamErr;
    // Decodes by the same path as in-memory data, so a file and a data block follow the same
    // rules.
    return createWithDataRepresentation(data);
}

OSStatus CDRXV2PMPrintSettings::setCUPSBorderlessScalingFactor(double factor)
{
    // The bound keeps the text short: 1e12 prints as 13 digits plus ".00", well inside the 64-byte
    // buffer. Infinity and NaN have no decimal form to store.
    if (!std::isfinite(factor) || std::fabs(factor) > 1e12)
        return kDRXParamErr;
    // Rounded up to hundredths; the slack keeps 1.1, whose product lies just above 110 in binary, at 1.10.
    const double rounded = std::ceil(factor * 100.0 - 1e-9) / 100.0;
    // Two decimals are always written: 1.234 becomes 123.4, is raised to 124 and stored as the
    // text "1.24", and 1 is stored as "1.00".
    char text[64];
    if (std::snprintf(text, sizeof text, "%.2f", rounded) <= 0)
        return kDRXParamErr;
    return setString("cupsBorderlessScalingFactor", text, false);
}

OSStatus CDRXV2PMPrintSettings::getDuplex(std::uint32_t& outMode) const
{
    if (!mPrintSettings.isDictionary() || !UDRXV2Env::isAboveOSVersion(0x1040))
        return kDRXParamErr;
    std::int32_t mode = 0;
    // A stored mode of 0 or less counts as no duplex, the same as an absent entry.
    outMode = getValue(kDuplexing, mode) == kDRXNoErr && mode > 0 ? static_cast<std::uint32_t>(mode) : kDuplexNone;
    return kDRXNoErr;
}

OSStatus CDRXV2PMPrintSettings::setDuplex(std::uint32_t mode)
{
    if (!UDRXV2Env::isAboveOSVersion(0x1040))
        return kDRXParamErr;
    return setValue(kDuplexing, mode, false);
}

OSStatus CDRXV2PMPrintSettings::copyKeys(platform::Value& outKeys) const
{
    if (!mPrintSettings.isDictionary() || !UDRXV2Env::isAboveOSVersion(0x1050))
        return kDRXParamErr;
    auto keys = platform::Value::array();
    for (const auto& key : mPrintSettings.keys())
        keys.append(platform::Value::string(key));
    outKeys = std::move(keys);
    return kDRXNoErr;
}

OSStatus CDRXV2PMPrintSettings::copyAsDictionary(platform::Value& outDictionary) const
{
    if (!mPrintSettings.isDictionary() || !UDRXV2Env::isAboveOSVersion(0x1050))
        return kDRXParamErr;
    // A deep copy, so changes the caller makes to it do not reach the ticket.
    outDictionary = mPrintSettings.deepCopy();
    return kDRXNoErr;
}
