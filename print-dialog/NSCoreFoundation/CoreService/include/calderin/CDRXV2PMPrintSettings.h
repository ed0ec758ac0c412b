// The wrapper of the host's print settings: a ticket of values by key, shared with the host (attached
// and retained, never copied). Values the plug-in stores are stored unlocked. Main thread only.
#pragma once

#include <calderin/CDRXV2Exception.h>
#include <calderin/PMRect.h>

#include <platform/core/Object.h>
#include <platform/core/Value.h>

#include <cstdint>
#include <string>
#include <string_view>

class CDRXV2PMPrintSettings : public platform::Object {
public:
    // Attaches the host's ticket; anything but a dictionary fails and leaves the wrapper as it was.
    OSStatus attach(platform::Value printSettings);
    // A fresh, empty ticket of our own.
    OSStatus createPrintSettings();
    const platform::Value& getPrintSettings() const { return mPrintSettings; }

    // -50 when the key holds nothing (or no ticket is attached).
    OSStatus getCFTypeRef(std::string_view key, platform::Value& outValue) const;
    // -50 as above, and when the value is no text.
    OSStatus getString(std::string_view key, std::string& outValue) const;
    OSStatus setCFTypeRef(std::string_view key, platform::Value value, bool isLocked);
    OSStatus setString(std::string_view key, std::string_view value, bool isLocked);

    // -50 when the key holds nothing.
    OSStatus removeKeyValue(std::string_view key, bool isLocked);
    // The system's duplex mode: 1 none, 2 long edge, 3 short edge (tumble), 4 simplex tumble.
    OSStatus setDuplex(std::uint32_t mode)
    {
        return setCFTypeRef("com.apple.print.PrintSettings.PMDuplexing", platform::Value::integer(mode), false);
    }

    // "OutputOrder": 0 for "Normal", 1 for "Reverse"; -50 for anything else or nothing.
    OSStatus getOutputOrder(std::uint32_t& outOrder) const
    {
        std::string order;
        if (getString("OutputOrder", order) != kDRXNoErr || (order != "Normal" && order != "Reverse"))
            return kDRXParamErr;
        outOrder = order == "Reverse" ? 1 : 0;
        return kDRXNoErr;
    }

    // Yes only when "mirror" holds the text "true"; always 0.
    OSStatus getFlipHorizontal(bool& outFlip) const;
    // Without n-up (or when it cannot be read): no, 1 row, 1 column, direction 1.
    OSStatus getNUp(bool& outNUp, std::uint32_t& outRows, std::uint32_t& outColumns, std::uint16_t& outDirection) const;

    // The paper chosen in page setup; -50 when there is none.
    OSStatus getPageToPaperMediaName(std::string& outName) const
    {
        return getString("com.apple.print.PageToPaperMappingMediaName", outName);
    }
    // -50 when the flag is not there.
    OSStatus getPaperInfoIsSuggested(bool& outSuggested) const;
    // The paper-information ticket; -50 when there is none.
    OSStatus getPaperInfoDictionary(platform::Value& outPaperInfo) const;

private:
    platform::Value mPrintSettings;
};
