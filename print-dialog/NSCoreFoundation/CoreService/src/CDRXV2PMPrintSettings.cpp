#include <calderin/CDRXV2PMPrintSettings.h>

namespace {
constexpr const char* kLayoutNUp = "com.apple.print.PrintSettings.PMLayoutNUp";
constexpr const char* kLayoutRows = "com.apple.print.PrintSettings.PMLayoutRows";
constexpr const char* kLayoutColumns = "com.apple.print.PrintSettings.PMLayoutColumns";
constexpr const char* kLayoutDirection = "com.apple.print.PrintSettings.PMLayoutDirection";
} // namespace

OSStatus CDRXV2PMPrintSettings::attach(platform::Value printSettings)
{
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
    if (!mPrintSettings.isDictionary() || key.empty() || value.isNull())
        return kDRXParamErr;
    return mPrintSettings.set(std::string(key), std::move(value)) ? kDRXNoErr : kDRXParamErr;
}

OSStatus CDRXV2PMPrintSettings::setString(std::string_view key, std::string_view value, bool isLocked)
{
    return setCFTypeRef(key, platform::Value::string(std::string(value)), isLocked);
}

OSStatus CDRXV2PMPrintSettings::getFlipHorizontal(bool& outFlip) const
{
    std::string mirror;
    outFlip = getString("mirror", mirror) == kDRXNoErr && mirror == "true";
    return kDRXNoErr;
}

OSStatus CDRXV2PMPrintSettings::getNUp(
    bool& outNUp, std::uint32_t& outRows, std::uint32_t& outColumns, std::uint16_t& outDirection) const
{
    platform::Value nUp;
    outNUp = false;
    outRows = 1;
    outColumns = 1;
    outDirection = 1;
    if (getCFTypeRef(kLayoutNUp, nUp) != kDRXNoErr || !nUp.toBoolean(false))
        return kDRXNoErr;
    platform::Value rows;
    platform::Value columns;
    platform::Value direction;
    if (getCFTypeRef(kLayoutRows, rows) != kDRXNoErr || getCFTypeRef(kLayoutColumns, columns) != kDRXNoErr
        || getCFTypeRef(kLayoutDirection, direction) != kDRXNoErr)
        return kDRXParamErr;
    outNUp = true;
    outRows = static_cast<std::uint32_t>(rows.toInteger());
    outColumns = static_cast<std::uint32_t>(columns.toInteger());
    outDirection = static_cast<std::uint16_t>(direction.toInteger());
    return kDRXNoErr;
}

OSStatus CDRXV2PMPrintSettings::getPaperInfoIsSuggested(bool& outSuggested) const
{
    platform::Value value;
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

OSStatus CDRXV2PMPrintSettings::removeKeyValue(std::string_view key, bool)
{
    if (!mPrintSettings.isDictionary() || key.empty() || mPrintSettings.get(key).isNull())
        return kDRXParamErr;
    mPrintSettings.remove(key);
    return kDRXNoErr;
}
