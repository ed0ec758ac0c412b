// Opens the maker's printer utility for the printer in use, optionally on one of its panes. The queue
// name travels as a 'cstr' descriptor, with the pane as a list of that and a 'magn' pane code.
#pragma once

#include <calderin/CDRXV2Bundle.h>
#include <calderin/CDRXV2LaunchService.h>
#include <calderin/CDRXV2SystemMemberAccess.h>

#include <cstdint>
#include <string>
#include <string_view>

class CDRXV2PMPrinter;

enum : std::uint32_t {
    kDRXUtilityPaneStatusMonitor = 1,
    kDRXUtilityPanePrinterInfo = 2,
    kDRXUtilityPanePrintHeadAlignment = 3,
    kDRXUtilityPaneNozzleCheck = 4,
    kDRXUtilityPaneHeadCleaning = 5,
};

class CDRXV2NORVOPrinterUtility : public CDRXV2LaunchService, public CDRXV2SystemMemberAccess {
public:
    CDRXV2NORVOPrinterUtility() { initializeClass_CDRXNORVOPrinterUtility(); }
    ~CDRXV2NORVOPrinterUtility() override { cleanUpClass_CDRXNORVOPrinterUtility(); }

    // EventHandlerMethod: keeps the system and opens the utility's bundle at path 28. The path comes from
    // the printer's description, so a bundle that is not the system's own (see isTrustedUtilityPath) is
    // refused with -50 and nothing can be launched.
    OSStatus onInitialize(CDRXV2CocoaPDESystem* system);

    // LaunchUtilityMethod
    OSStatus launchNORVOPrinterUtility();
    OSStatus launchNORVOPrinterUtilityWithPane(std::uint32_t paneCode);
    OSStatus launchNORVOPrinterUtilityStatusMonitor()
    {
        return launchNORVOPrinterUtilityWithPane(kDRXUtilityPaneStatusMonitor);
    }
    OSStatus launchNORVOPrinterUtilityPrinterInfo()
    {
        return launchNORVOPrinterUtilityWithPane(kDRXUtilityPanePrinterInfo);
    }
    OSStatus launchNORVOPrinterUtilityPrintHeadAlignment()
    {
        return launchNORVOPrinterUtilityWithPane(kDRXUtilityPanePrintHeadAlignment);
    }
    OSStatus launchNORVOPrinterUtilityNozzleCheck()
    {
        return launchNORVOPrinterUtilityWithPane(kDRXUtilityPaneNozzleCheck);
    }
    OSStatus launchNORVOPrinterUtilityHeadCleaning()
    {
        return launchNORVOPrinterUtilityWithPane(kDRXUtilityPaneHeadCleaning);
    }

    // UtilityMethod
    OSStatus getNORVOPrinterQueueName(std::string& outName);
    OSStatus getNORVOPrinterUtilityBundle(CDRXV2Bundle*& outBundle);
    OSStatus getNORVOPrinterUtilityIdentifier(std::string& outIdentifier);
    // The bundle's version number times 10000, truncated toward zero (4.12 gives 41200).
    OSStatus getNORVOPrinterUtilityVersion(std::uint32_t& outVersion);
    bool isExistNORVOPrinterUtility() const { return mUtilityBundleP && mUtilityBundleP->isExist(); }

    // MemberAccessorMethod
    CDRXV2PMPrinter* getPMPrinter() const;

    // Yes only for a folder that lies, after links are followed, under the printers' install folder
    // "/Library/Printers", where it and every folder above it up to that one are owned by the owner of
    // the system root (root on a real system) and writable by nobody else.
    static bool isTrustedUtilityPath(std::string_view systemPath);

protected:
    OSStatus initializeClass_CDRXNORVOPrinterUtility();
    OSStatus cleanUpClass_CDRXNORVOPrinterUtility();

private:
    // The utility's identifier and the 'cstr' descriptor of the queue.
    void prepareLaunch(std::string& identifier, CDRXV2AEDescriptor& queue);

    platform::Ref<CDRXV2Bundle> mUtilityBundleP;
};
