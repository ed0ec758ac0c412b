// The filter's job data as rasterisation reads it: the utility library's arguments, options and PPD,
// plus the print settings and the CUPS raster page header that the convert manager delivers.
#pragma once

#include <driver/filter/pipeline/CPTEPrintSettings.h>

#include <driver/utility/CCUPSPageHeader2.h>
#include <driver/utility/CDataManager.h>

class CPTEDataManager : public CDataManager {
public:
    // Arguments and environment, then the job options parsed from the options argument; no PPD is
    // opened (the full job data opens the queue's PPD first).
    DriverStatus InitializeJobArguments(std::uint32_t argc, char** argv, char** envp)
    {
        DriverStatus status = InitializeArgument(argc, argv, envp);
        return status == kDriverNoErr ? InitializeCUPSPrintingData() : status;
    }
    // Takes the convert manager's print-setting and option dictionaries and page header for the job's PDF.
    DriverStatus InitializePrintSetting(const CCFDictionary& printSettings, const CCFDictionary& options,
        CCGPDFDocument* document, const platform::print::RasterPageHeader& header)
    {
        m_pageHeader.Attach(&header);
        return m_printSettings.OnInitialize(&printSettings, &options, document);
    }

    CPTEPrintSettings* GetPrintSettings() { return &m_printSettings; }
    CCUPSPageHeader2* GetCUPSPageHeader2() { return &m_pageHeader; }

private:
    CCUPSPageHeader2 m_pageHeader;
    CPTEPrintSettings m_printSettings;
};
