// The paper-information ticket that the host leaves in the print settings: the paper's names and its
// rectangles. A rectangle is read only from an array of exactly four numbers (top, left, bottom, right);
// anything else is refused, never read as a rectangle of zeros. Main thread only.
#pragma once

#include <calderin/CDRXV2Exception.h>
#include <calderin/PMRect.h>

#include <platform/core/Object.h>
#include <platform/core/Value.h>

#include <string>
#include <string_view>

class CDRXV2PMPaperInfo : public platform::Object {
public:
    static constexpr const char* paperNameKey = "com.apple.print.PaperInfo.PMPaperName";
    static constexpr const char* ppdPaperNameKey = "com.apple.print.PaperInfo.ppd.PMPaperName";
    static constexpr const char* unadjustedPaperRectKey = "com.apple.print.PaperInfo.PMUnadjustedPaperRect";
    static constexpr const char* unadjustedPageRectKey = "com.apple.print.PaperInfo.PMUnadjustedPageRect";
    static constexpr const char* adjustedPaperRectKey = "com.apple.print.PageFormat.PMAdjustedPaperRect";
    static constexpr const char* adjustedPageRectKey = "com.apple.print.PageFormat.PMAdjustedPageRect";

    // Holds `dictionary` as it is (anything but a dictionary holds nothing).
    void attach(platform::Value dictionary)
    {
        mDictionaryP = dictionary.isDictionary() ? std::move(dictionary) : platform::Value();
    }
    const platform::Value& getPMPaperInfoDictionary() const { return mDictionaryP; }

    // -50 when the key holds no such value.
    OSStatus getValue(std::string_view key, std::string& outValue) const;
    OSStatus getValue(std::string_view key, PMRect& outRect) const;

    OSStatus getPaperName(std::string& out) const { return getValue(paperNameKey, out); }
    OSStatus getPPDPaperName(std::string& out) const { return getValue(ppdPaperNameKey, out); }
    OSStatus getUnadjustedPaperRect(PMRect& out) const { return getValue(unadjustedPaperRectKey, out); }
    OSStatus getUnadjustedPageRect(PMRect& out) const { return getValue(unadjustedPageRectKey, out); }
    OSStatus getAdjustedPaperRect(PMRect& out) const { return getValue(adjustedPaperRectKey, out); }
    OSStatus getAdjustedPageRect(PMRect& out) const { return getValue(adjustedPageRectKey, out); }

    // The rectangle under `key` of any ticket (paper information or page format).
    static OSStatus rectOf(const platform::Value& ticket, std::string_view key, PMRect& outRect);

private:
    platform::Value mDictionaryP;
};
