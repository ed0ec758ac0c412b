#include <calderin/CDRXV2PMPageFormat.h>

OSStatus CDRXV2PMPageFormat::attach(platform::Value pageFormat)
{
    if (!pageFormat.isDictionary())
        return kDRXParamErr;
    mPageFormat = std::move(pageFormat);
    return kDRXNoErr;
}

OSStatus CDRXV2PMPageFormat::createPageFormat()
{
    mPageFormat = platform::Value::dictionary({ { orientationKey, platform::Value::integer(1) } });
    return kDRXNoErr;
}

OSStatus CDRXV2PMPageFormat::getOrientation(std::uint16_t& outOrientation) const
{
    const auto value = mPageFormat.isDictionary() ? mPageFormat.get(orientationKey) : platform::Value();
    outOrientation = value.isInteger() ? static_cast<std::uint16_t>(value.asInteger()) : 1;
    return kDRXNoErr;
}

OSStatus CDRXV2PMPageFormat::setOrientation(std::uint16_t orientation)
{
    if (!mPageFormat.isDictionary())
        return kDRXParamErr;
    mPageFormat.set(orientationKey, platform::Value::integer(orientation));
    return kDRXNoErr;
}
