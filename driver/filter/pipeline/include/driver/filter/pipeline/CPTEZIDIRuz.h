// What the pipeline asks of the printer-command library binding: describe the job, then per page start,
// hand over the page's raster rows, end; cancel at any time.
//
// This build's binding only drives the outside library's job and page messages through its one entry
// point; it stands where the full binding (blocks of every message, I/O callbacks) will go.
#pragma once

#include <driver/utility/CCFBundle.h>
#include <driver/utility/DriverStatus.h>

#include <cstdint>

class CPTECancelManager;
class CPTEDataManager;
class CPTEIOManager;
class CPTERasterManager;

class CPTEZIDIRuz {
public:
    virtual ~CPTEZIDIRuz();
    virtual DriverStatus OnInitialize(CPTEDataManager* dataManager, CPTEIOManager* ioManager, CPTECancelManager* cancelManager);
    virtual DriverStatus InitializeJob();
    virtual DriverStatus StartPage();
    // Reads the page's rows from the raster manager as they come and passes them on in chunks.
    virtual DriverStatus WriteRasterData(CPTERasterManager* rasterManager);
    virtual DriverStatus EndPage();
    virtual DriverStatus TerminateJob();
    virtual DriverStatus CancelJob();

protected:
    DriverStatus SendMessage(std::uint32_t message, void* block);
    // A message whose block is only the size, version and handle.
    DriverStatus SendHeaderMessage(std::uint32_t message);

    CPTEDataManager* m_dataManager = nullptr;
    CPTEIOManager* m_ioManager = nullptr;
    CPTECancelManager* m_cancelManager = nullptr;
    CCFBundle m_framework;
    std::int32_t (*m_entry)(std::uint32_t, void*, void*) = nullptr;
    std::uint64_t m_handle = 0;
};
