// The filter's job data, read by every manager: the utility library's arguments, options and PPD, plus
// the model's machine data and capability table, the print settings, options and CUPS raster page header
// that the convert manager delivers, the printer status, the BRS data and the debug copies.
//
// Two views of the print settings live side by side: the typed view (GetPrintSettings) keeps the
// dictionary as delivered; GetPrintSettingRef holds the copy that AppendPrintSetting and
// ChangePrintSetting replace.
#pragma once

#include <driver/filter/device/CMachineDataBundle.h>
#include <driver/filter/pipeline/CPTEPrintSettings.h>

#include <driver/utility/CBuffer.h>
#include <driver/utility/CCUPSPageHeader2.h>
#include <driver/utility/CDataManager.h>
#include <driver/utility/CGestaltInfo.h>

#include <cstdint>
#include <memory>

class CCFData;
class CCFMutableDictionary;
class CPTESpoolFileManager;
class CTivraConvertManagerSystem;

class CPTEDataManager : public CDataManager {
public:
    static constexpr std::size_t kPrinterStatusSize = 256;

    CPTEDataManager();
    ~CPTEDataManager() override;

    // Arguments and environment, then the job options parsed from the options argument; no PPD is opened
    // (OnInitialize opens the queue's PPD first).
    DriverStatus InitializeJobArguments(std::uint32_t argc, char** argv, char** envp);
    // From the PPD attributes "NVIJDriverBasePath" and "NVIJMachineBundleName" (either missing: -50).
    DriverStatus InitializeMachineDataBundle();
    // Asks the convert manager for the job's dictionaries and header, adopts them, writes the debug copy
    // of the settings and appends the command entries.
    DriverStatus InitializePrintSetting(CPTESpoolFileManager* spoolFileManager);
    // Adopts the convert manager's dictionaries and page header for the job's PDF.
    DriverStatus InitializePrintSetting(const CCFDictionary& printSettings, const CCFDictionary& options,
        CCGPDFDocument* document, const platform::print::RasterPageHeader& header);
    // Collation rule and page count of the finished print PDF.
    DriverStatus ChangePrintSetting(CPTESpoolFileManager* spoolFileManager);
    // Debug copies of the arguments and the job's PDF, only when the debug log folder exists.
    DriverStatus WriteDebugParam(const CCFData* pdfData);

    // The capability table from a printer-information dictionary ("GestaltInfo").
    DriverStatus InitializeGestaltInfo(const CCFDictionary& printerInfo) { return m_gestalt.OnInitialize(&printerInfo); }

    CCFObject* GetPrintSettingRef() { return &m_printSettingRef; }
    CPTEPrintSettings* GetPrintSettings() { return &m_printSettings; }
    CCUPSPageHeader2* GetCUPSPageHeader2() { return &m_pageHeader; }
    CMachineDataBundle* GetMachineData() { return &m_machineData; }
    const CGestaltInfo& GetGestaltInfo() const { return m_gestalt; }
    DriverStatus GetPrinterStatus(unsigned char** status);
    DriverStatus SetPrinterStatus(const unsigned char* status);
    CBuffer* GetBRSData() { return &m_brsData; }
    // Adopts a block allocated with the C allocator.
    DriverStatus SetBRSData(unsigned char* data, unsigned long length);
    // The model's BRS version from its printer information.
    DriverStatus GetBRSVersion(long* version) const;
    DriverStatus GetDeviceID(CCFString* deviceID) const { return GetPPDFile().GetDeviceID(deviceID); }
    bool IsSupportIPPReason() const { return GetPPDFile().HasAttribute("cupsIPPReason", nullptr); }
    // Builds the job's job-cancel command from the computer's name and the time of day.
    DriverStatus CreateJobCancelCommand();
    // The job-cancel command's bytes, once built or set; GetJobCancelCommand is -50 before.
    DriverStatus SetJobCancelCommand(const unsigned char* bytes, std::uint32_t length);
    DriverStatus GetJobCancelCommand(unsigned char** bytes, std::uint32_t* length);
    DriverStatus SetIsInputLineOffsetAlignment(unsigned char alignment)
    {
        m_lineOffsetAlignment = alignment;
        return kDriverNoErr;
    }
    bool IsInputLineOffsetAlignment() const { return m_lineOffsetAlignment != 0; }

protected:
    // The convert-manager sequence of one job; tests put their own in its place.
    virtual DriverStatus CreateConvertManagerSystem(std::unique_ptr<CTivraConvertManagerSystem>* system);

private:
    DriverStatus AppendPrintSetting();
    // "PPCommandParam" for a model with the remote paper-path command; nothing for others.
    DriverStatus AppendPaperPathParameter(CCFMutableDictionary* changed);
    DriverStatus WriteDebugPrintSetting();
    DriverStatus ReplacePrintSetting(const CCFObject& changed);

    CMachineDataBundle m_machineData;
    CCFDictionary m_printSettingRef;
    CCFDictionary m_optionDictionary;
    CCUPSPageHeader2 m_pageHeader;
    CGestaltInfo m_gestalt;
    CPTEPrintSettings m_printSettings;
    CBuffer m_jobCancelCommand;
    unsigned char m_printerStatus[kPrinterStatusSize] = {};
    CBuffer m_brsData;
    unsigned char m_lineOffsetAlignment = 0;
};
