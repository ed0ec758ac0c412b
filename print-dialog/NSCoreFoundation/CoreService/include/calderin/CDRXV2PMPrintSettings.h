// The wrapper of the host's print settings: a ticket of values by key, shared with the host (attached
// and retained, never copied). Values the plug-in stores are stored unlocked. Main thread only.
#pragma once

#include <calderin/CDRXV2PMPaperInfo.h>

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
    // No value removes the key (a key the ticket lacks stays lacking).
    OSStatus setCFTypeRef(std::string_view key, platform::Value value, bool isLocked);
    OSStatus setString(std::string_view key, std::string_view value, bool isLocked);

    // -50 as above, and when the value is no dictionary.
    OSStatus getDictionary(std::string_view key, platform::Value& outValue) const;
    OSStatus setArray(std::string_view key, platform::Value array, bool isLocked);

    // Numbers by key: -50 when the key holds nothing, no number, or one the kind cannot hold exactly (2.5
    // read as a 32-bit integer). A boolean is a number that is not 0.
    OSStatus getValue(std::string_view key, std::int32_t& outValue) const;
    OSStatus getValue(std::string_view key, double& outValue) const;
    OSStatus getValue(std::string_view key, bool& outValue) const;
    // Unsigned values keep their bits under the signed kind of their width (0xFFFFFFFF is -1).
    OSStatus setValue(std::string_view key, std::int32_t value, bool isLocked);
    OSStatus setValue(std::string_view key, std::uint32_t value, bool isLocked);
    OSStatus setValue(std::string_view key, std::int64_t value, bool isLocked);
    OSStatus setValue(std::string_view key, std::uint64_t value, bool isLocked);
    OSStatus setValue(std::string_view key, double value, bool isLocked);

    // The system's own settings; without a value of their own, one copy, collated, every page.
    OSStatus getCollate(bool& outCollate) const;
    OSStatus setCollate(bool collate);
    OSStatus getCopies(std::uint32_t& outCopies) const;
    OSStatus setCopies(std::uint32_t copies, bool isLock);
    // Each out value may be absent.
    OSStatus getFirstPage(std::uint32_t* outFirst, std::uint32_t* outLast) const;
    OSStatus getPageRange(std::uint32_t* outMinimum, std::uint32_t* outMaximum) const;
    OSStatus getJobName(std::string& outName) const;
    OSStatus setJobName(std::string_view name);
    // Not supported: always -50.
    OSStatus setExtendedData(std::uint32_t, std::uint32_t, const void*) { return kDRXParamErr; }
    OSStatus getExtendedData(std::uint32_t, std::uint32_t*, void*) const { return kDRXParamErr; }

    // The ticket as an XML property list, and back; a document that is no dictionary fails and leaves the
    // ticket as it was.
    OSStatus createDataRepresentation(std::string& outData) const;
    OSStatus createWithDataRepresentation(std::string_view data);
    // The same through a file under the system root (replaced whole, or -50).
    OSStatus flattenPrintSettings(std::string_view systemPath) const;
    OSStatus unflattenPrintSettings(std::string_view systemPath);

    // "cupsBorderlessScalingFactor": the factor rounded up to hundredths, as text ("1.0234" -> "1.03").
    OSStatus setCUPSBorderlessScalingFactor(double factor);
    OSStatus releaseCUPSBorderlessScalingFactor() { return setCUPSBorderlessScalingFactor(1.0); }

    // setCFTypeRef with no value.
    OSStatus removeKeyValue(std::string_view key, bool isLocked);
    // The system's duplex mode: 1 none, 2 long edge, 3 short edge (tumble), 4 simplex tumble; print
    // settings without one print one-sided. Both need 10.4.
    OSStatus getDuplex(std::uint32_t& outMode) const;
    OSStatus setDuplex(std::uint32_t mode);

    // Every key the ticket holds, in its order, and a copy of the whole ticket (the caller's own; later
    // changes of either side do not show in the other). Both need 10.5.
    OSStatus copyKeys(platform::Value& outKeys) const;
    OSStatus copyAsDictionary(platform::Value& outDictionary) const;

    // The colour profile ID the system chose (a 32-bit number), stored unlocked as every number.
    OSStatus setColorSyncProfileID(std::uint32_t profileID, bool isLocked)
    {
        return setValue("com.apple.print.PrintSettings.PMColorSyncProfileID", profileID, isLocked);
    }
    // The application's colour matching mode ("AP_ColorMatchingMode"); -50 when there is none.
    OSStatus getColorMatchingMode(std::string& outMode) const { return getString("AP_ColorMatchingMode", outMode); }
    // How page setup maps the page to the paper; -50 when it says nothing.
    OSStatus getPageToPaperMappingType(std::int32_t& outType) const
    {
        return getValue("com.apple.print.PageToPaperMappingType", outType);
    }
    // The colour space the application hands off ("APCustomColorMatchingProfile").
    OSStatus getHandOffColorSpace(std::string& outName) const { return getString("APCustomColorMatchingProfile", outName); }
    OSStatus setHandOffColorSpace(std::string_view name) { return setString("APCustomColorMatchingProfile", name, false); }
    // Whether pages laid out several to a sheet get a border; -50 when the print settings do not say.
    OSStatus getIsPMBorder(bool& outBorder) const { return getValue("com.apple.print.PrintSettings.PMBorder", outBorder); }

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
    OSStatus setPageToPaperMediaName(std::string_view name)
    {
        return setString("com.apple.print.PageToPaperMappingMediaName", name, false);
    }
    // -50 when the flag is not there.
    OSStatus getPaperInfoIsSuggested(bool& outSuggested) const;
    // The paper-information ticket; -50 when there is none.
    OSStatus getPaperInfoDictionary(platform::Value& outPaperInfo) const;
    // The same as a paper-information wrapper, made for the caller even when the read fails (then it holds
    // nothing). The wrapper keeps the ticket alive itself: the print settings may drop theirs meanwhile.
    OSStatus getPaperInfoDictionary(platform::Ref<CDRXV2PMPaperInfo>& outPaperInfo) const;

private:
    platform::Value mPrintSettings;
};
