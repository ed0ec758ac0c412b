// The wrapper of the dialog's printer: its queue ID, names, state and whether it is shared. Statuses follow
// the wrapper family (0, or -50); getState passes the printer's own answer on. Main thread only.
#pragma once

#include <calderin/CDRXV2NVIJDataManager.h>
#include <calderin/CDRXV2PMObject.h>
#include <calderin/CDRXV2PrintSession.h>

#include <platform/core/Object.h>
#include <platform/core/Value.h>
#include <platform/print/Printer.h>

#include <cstdint>
#include <string>
#include <string_view>

class CDRXV2PDEDataManager;

class CDRXV2PMPrinter : public CDRXV2PMObject {
public:
    // `dataManager` (not owned) is the settings model, asked for the queue ID while no printer is attached.
    explicit CDRXV2PMPrinter(CDRXV2PDEDataManager* dataManager = nullptr)
        : mDataManagerP(dataManager)
    {
    }
    CDRXV2PMPrinter(const platform::print::Printer* printer, bool isRetain) { attach(printer, isRetain); }

    platform::print::Printer* getPMPrinter() const { return getPMObjectAs<platform::print::Printer>(); }
    CDRXV2PrintSession* getPrintSession() const { return mPrintSessionP.get(); }

    // An ID that names no queue leaves the wrapper empty and answers 0; an unreachable server fails.
    OSStatus createPMPrinterWithPrinterID(std::string_view printerID);
    OSStatus createPMPrinterWithPrintSession(const platform::print::PrintSession* session);
    OSStatus updatePMPrinter();
    OSStatus createGenericPrinter();

    // The print queue's name; -50 when there is none.
    OSStatus getPrinterID(std::string& out);
    OSStatus getPrinterName(std::string& out) const;
    OSStatus getMakeAndModelName(std::string& out) const;
    // The make and model up to its first " (": "Model 7 (Rev2)" gives "Model 7".
    OSStatus getModelName(std::string& out) const;
    OSStatus getHostName(std::string& out) const;
    OSStatus getLocation(std::string& out) const;
    OSStatus getDeviceURI(std::string& out) const;
    // The queue's state and its state dictionary ({"printer-state-reasons": [the reasons in the server's
    // order]}) as the server holds them now, from one question asked anew on every call and waited for a
    // second at most, since the dialog asks on its main thread; -50 without a printer or when the server
    // does not answer in time.
    virtual OSStatus copyLiveState(platform::print::Printer::State& outState, platform::Value& outStateDictionary) const;
    OSStatus getState(platform::print::Printer::State& out) const;
    OSStatus copyState(platform::Value& outState) const;
    // Sends a printer command to the queue as a command job, with no options.
    virtual OSStatus sendCommand(std::string_view command, const std::string& jobTitle) const;
    bool isDefault() const;
    bool isFavorite() const { return getPMPrinter() != nullptr; }
    bool isRemote() const;
    bool isSharedPrinter() const;
    // Older systems named printers shared by other computers "queue@host".
    bool isSharedPrinterForBeforeTiger() const;
    // Whether the queue is a pool of other queues; no when none is attached.
    bool isPrinterPool() const;
    // The resolutions are counted from 1; both pass the printer's answer on (-50 without a printer or for
    // an index out of range).
    OSStatus getPrinterResolutionCount(std::uint32_t& outCount) const;
    OSStatus getIndexedPrinterResolution(std::uint32_t index, PMResolution& outResolution) const;
    // An array of the MIME types the queue takes.
    OSStatus getMimeTypes(const platform::Value& printSettings, platform::Value& outMimeTypes) const;
    // Sends the file named by a file URL as one job; anything but a file URL fails.
    OSStatus printWithFile(const platform::Value& printSettings, const platform::Value& pageFormat,
        std::string_view mimeType, std::string_view fileURL) const;
    OSStatus debugShowPrinterInfo() const { return kDRXNoErr; }

private:
    // A text the printer must have: missing printer or empty text fails.
    OSStatus requireText(std::string& out, const std::string& (platform::print::Printer::*text)() const) const;

    CDRXV2PDEDataManager* mDataManagerP = nullptr;
    platform::Ref<CDRXV2PrintSession> mPrintSessionP;
};
