/*
 * Reads strings and rectangles out of a paper info ticket, refusing with kDRXParamErr an entry
 * that is absent or of the wrong type and leaving the output as it was.
 */
#include <calderin/CDRXV2PMPaperInfo.h>

#include <calderin/UDRXV2PMRect.h>

#include <cmath>

OSStatus CDRXV2PMPaperInfo::getValue(std::string_view key, std::string& outValue) const
{
    const auto value = mDictionaryP.isDictionary() ? mDictionaryP.get(key) : platform::Value();
    if (!value.isString())
        return kDRXParamErr;
    outValue = value.asString();
    return kDRXNoErr;
}

OSStatus CDRXV2PMPaperInfo::getValue(std::string_view key, PMRect& outRect) const
{
    return rectOf(mDictionaryP, key, outRect);
}

OSStatus CDRXV2PMPaperInfo::rectOf(const platform::Value& ticket, std::string_view key, PMRect& outRect)
{
    const auto array = ticket.isDictionary() ? ticket.get(key) : platform::Value();
    if (!array.isArray() || array.size() != 4)
        return kDRXParamErr;
    // Every edge is checked before the conversion, so an array such as [0, 0, NaN, 612] is refused
    // whole and outRect keeps its value.
    for (std::size_t index = 0; index < 4; ++index) {
        const auto edge = array.at(index);
        if (!edge.isNumber() || !std::isfinite(edge.toReal()))
            return kDRXParamErr;
    }
    outRect = UDRXV2PMRect::pMRectWithArray(array);
    return kDRXNoErr;
}
