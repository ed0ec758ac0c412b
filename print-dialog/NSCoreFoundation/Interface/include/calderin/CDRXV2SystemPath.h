// The numbered table of the driver's folders, bundles and shared components.
//
// Every path is built in one buffer from standard folders, fixed names and names read from the model's
// machine attributes through the settings model. Each request answers its own copy, so a later request
// never changes what an earlier caller holds. Numbers outside the table (27 among them) give the empty
// path. Main thread only.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CDRXV2CocoaPDESystem;
class CDRXV2PDEDataManager;

enum : std::uint32_t {
    kDRXPathPrinterUtility = 28,
    kDRXPathCalderinBundle = 29,
    kDRXPathCalderinResBundle = 30,
    kDRXPathMachineBundle = 31,
    kDRXPathCommandBundle = 32,
    kDRXPathHelpBundle = 5000,
};

// Directory kinds and domains of the standard-folder lookup.
enum : std::uint32_t {
    kDRXApplicationDirectory = 1,
    kDRXLibraryDirectory = 5,
    kDRXUserDirectory = 7,
    kDRXUserDomainMask = 1,
    kDRXLocalDomainMask = 2,
};

class CDRXV2SystemPath : public platform::Object {
public:
    // The file names of the maker's components that the table names by role.
    static constexpr std::string_view redEyeCorrectionFrameworkName = "NVRedEyeCorrection.framework";
    static constexpr std::string_view printerDriverLibraryFrameworkName = "NVPrinterDriverLibrary.framework";
    static constexpr std::string_view rasterFilterApplicationName = "NVRasterFilter.app";
    static constexpr std::string_view pdfFilterApplicationName = "NVPDFFilter.app";
    static constexpr std::string_view driverToolFrameworkName = "NVDriverTool.framework";
    static constexpr std::string_view dataConverterFrameworkName = "NVDataConverter.framework";
    static constexpr std::string_view openerFrameworkName = "NVOpener.framework";

    CDRXV2SystemPath() { initializeClass_CDRXSystemPath(); }
    ~CDRXV2SystemPath() override { cleanUpClass_CDRXSystemPath(); }

    // EventHandlerMethod: keeps the system and makes the buffer.
    OSStatus onInitialize(CDRXV2CocoaPDESystem* system);

    // GetPathMethod: the path, or none when it cannot be built.
    std::optional<std::string> getPath(std::uint32_t number);
    std::optional<std::string> getPathWithSubFile(std::uint32_t number, std::string_view subFile);

    // PathOperationMethod
    OSStatus createPath(std::uint32_t number);
    OSStatus createPathWithSubFile(std::uint32_t number, std::string_view subFile);
    OSStatus createOSGeneralPath(std::uint32_t directory, std::uint32_t domainMask);
    // Appends "/" and the name, also to an empty buffer or one that ends with "/".
    OSStatus appendSubFilePath(std::string_view name);
    void clearPath();

    // MemberAccessorMethod
    const std::string* getPath() const { return mPathP ? &*mPathP : nullptr; }
    CDRXV2CocoaPDESystem* getPDESystem() const { return mPDESystemP; }
    CDRXV2PDEDataManager* getPDEDataManager() const;

    // DebugMethod: writes nothing.
    void dumpPath() const { }

protected:
    OSStatus initializeClass_CDRXSystemPath();
    OSStatus cleanUpClass_CDRXSystemPath();

private:
    void buildEntry(std::uint32_t number);
    void appendMachineAttribute(OSStatus (CDRXV2PDEDataManager::*getter)(std::string&), bool separate);

    std::optional<std::string> mPathP;
    CDRXV2CocoaPDESystem* mPDESystemP = nullptr;
};
