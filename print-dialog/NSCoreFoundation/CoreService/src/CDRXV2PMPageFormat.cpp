#include <calderin/CDRXV2PMPageFormat.h>

#include <calderin/UDRXV2PMRect.h>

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

OSStatus CDRXV2PMPageFormat::unadjustedRectsOf(const platform::Value& ticket, PMRect& outPaperRect, PMRect& outPageRect)
{
    if (!ticket.isDictionary())
        return kDRXParamErr;
    const auto paper = ticket.get("com.apple.print.PaperInfo.PMUnadjustedPaperRect");
    const auto page = ticket.get("com.apple.print.PaperInfo.PMUnadjustedPageRect");
    if (!paper.isArray() || paper.size() != 4 || !page.isArray() || page.size() != 4)
        return kDRXParamErr;
    outPaperRect = UDRXV2PMRect::pMRectWithArray(paper);
    outPageRect = UDRXV2PMRect::pMRectWithArray(page);
    return kDRXNoErr;
}

OSStatus CDRXV2PMPageFormat::getUnadjustedPaperRect(PMRect& outPaperRect, PMRect& outPageRect) const
{
    return unadjustedRectsOf(mPageFormat, outPaperRect, outPageRect);
}

OSStatus CDRXV2PMPageFormat::getPaperName(std::string& outName) const
{
    const auto name = mPageFormat.isDictionary() ? mPageFormat.get("com.apple.print.PaperInfo.PMPaperName") : platform::Value();
    if (!name.isString() || name.asString().empty())
        return kDRXParamErr;
    outName = name.asString();
    return kDRXNoErr;
}
