// The page, copy and collation loop of the job: which page images are printed in which order, each
// driven through rasterisation and the printer-command library with a progress line, and logged as a
// page once it reached the printer.
#pragma once

#include <driver/filter/pipeline/CPTEPageInfoManager.h>

#include <driver/utility/DriverStatus.h>

#include <cstdint>
#include <memory>

class CPTECancelManager;
class CPTEDataManager;
class CPTEIOManager;
class CPTEProxyManager;
class CPTERasterManager;
class CPTESpoolFileManager;
class CPTEZIDIRuz;

class CPTEPrintOutManager {
public:
    CPTEPrintOutManager();
    virtual ~CPTEPrintOutManager();

    // Stores the five and creates the rasterisation manager over the spool file and the print PDF.
    DriverStatus OnInitialize(CPTEDataManager* dataManager, CPTEIOManager* ioManager, CPTEZIDIRuz* commandLibrary,
        CPTECancelManager* cancelManager, CPTESpoolFileManager* spoolFileManager);
    // 0 on success and when cancelled; a page's failure ends the job without TerminateJob.
    DriverStatus PrintOut(CPTEProxyManager* proxyManager);
    DriverStatus CancelJob();

    CPTERasterManager* GetRasterManager() const { return m_rasterManager.get(); }

protected:
    DriverStatus PrintOutWithCollete(long pages);
    DriverStatus PrintOutWithNonCollete(long pages);
    // One page image: rasterise, start page, progress, rows, end page.
    virtual DriverStatus Printing(unsigned long page);
    bool IsSupportThumbnailPrint() const;

private:
    DriverStatus InitializeRasterManager();

    CPTEDataManager* m_dataManager = nullptr;
    CPTEIOManager* m_ioManager = nullptr;
    CPTEZIDIRuz* m_commandLibrary = nullptr;
    CPTECancelManager* m_cancelManager = nullptr;
    CPTESpoolFileManager* m_spoolFileManager = nullptr;
    std::unique_ptr<CPTERasterManager> m_rasterManager;
    CPTEProxyManager* m_proxyManager = nullptr;
    CPTEPageInfoManager m_pageInfo;
    // Page images that reached the printer, for the page log.
    std::int32_t m_printedImages = 0;
};
