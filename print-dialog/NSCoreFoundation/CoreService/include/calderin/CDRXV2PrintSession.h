// The wrapper of the dialog's print session: its data under text keys, its current printer, its
// destination and its error. Statuses follow the wrapper family (0, or -50); the session data and
// error operations pass the session's own answer on. Main thread only.
#pragma once

#include <calderin/CDRXV2PMObject.h>

#include <platform/core/Value.h>
#include <platform/print/DestinationSession.h>

#include <cstdint>
#include <string>
#include <string_view>

class CDRXV2PMPrinter;

class CDRXV2PrintSession : public CDRXV2PMObject {
public:
    CDRXV2PrintSession() = default;
    CDRXV2PrintSession(const platform::print::PrintSession* session, bool isRetain) { attach(session, isRetain); }

    platform::print::PrintSession* getPMPrintSession() const { return getPMObjectAs<platform::print::PrintSession>(); }
    platform::print::PrintSession* getPrintSession() const { return getPMPrintSession(); }

    // Drops what is held and makes a fresh session of its own.
    OSStatus createSession();

    // The value is lent: valid while the session holds it.
    OSStatus getData(std::string_view key, platform::Value& outValue) const;
    OSStatus setData(std::string_view key, platform::Value value);
    OSStatus setData(std::string_view key, std::int32_t value);
    OSStatus setDataAsPointer(std::string_view key, std::intptr_t value);
    OSStatus getDataAsPointer(std::string_view key, std::intptr_t& outValue) const;
    // 0 when the session holds a value under the key, -50 when not.
    OSStatus isExistData(std::string_view key) const;

    OSStatus setError(std::int32_t error);
    // The error set last; 0 for none (and for a session that keeps none).
    std::int32_t getError() const;
    OSStatus clearError() { return setError(0); }

    // Attaches the session's current printer, retained, to the caller's wrapper.
    OSStatus getCurrentPrinter(CDRXV2PMPrinter& outPrinter) const;
    OSStatus setCurrentPMPrinter(platform::print::Printer* printer);
    OSStatus setCurrentPrinter(std::string_view printerID) { return setCurrentPMPrinterWithPriterID(printerID); }
    OSStatus setCurrentPMPrinterWithPriterID(std::string_view printerID);

    // Each out value is filled only when given; the first failure ends the operation.
    OSStatus getDestination(const platform::Value& printSettings, std::uint16_t* outType, std::string* outFormat,
        std::string* outLocation) const;
    OSStatus setDestination(const platform::Value& printSettings, std::uint16_t type, std::string_view format,
        std::string_view location);
    // An array of MIME types, the caller's own.
    OSStatus copyOutputFormatList(std::uint16_t type, platform::Value& outList) const;

    // Page format and print settings are dictionaries (or absent); the flags, when given, tell whether
    // validation changed them.
    OSStatus validatePMObject(const platform::Value* pageFormat, const platform::Value* printSettings,
        bool* outPageFormatChanged, bool* outPrintSettingsChanged) const;
    OSStatus defaultPMObject(platform::Value* pageFormat, platform::Value* printSettings) const;

    // The plug-in runs no dialogs of its own.
    OSStatus showPageSetupDialog() const { return kDRXParamErr; }
    OSStatus showPrintDialog() const { return kDRXParamErr; }
    OSStatus enablePrinterPresets() const { return kDRXParamErr; }

private:
    platform::print::DestinationSession* destinationSession() const
    {
        return getPMObjectAs<platform::print::DestinationSession>();
    }
};
