// The filter's side of the printer-command library: the job and page messages, the page's rows in
// chunks fitted to the library's halftone area, and the I/O callbacks through which it writes.
//
// All messages come from the main thread except CancelJob, which the cancel path may send while a page
// is in progress. Destroyed before the I/O manager, so the callbacks never outlive it.
#pragma once

#include <driver/filter/raster/CZIDIRuzFramework.h>

#include <driver/utility/DriverStatus.h>

#include <printer-command/ZIDIRuzMessages.h>

#include <cstdint>

class CPTECancelManager;
class CPTEDataManager;
class CPTEIOManager;
class CPTERasterManager;

class CPTEZIDIRuz {
public:
    // Rows of one page as the halftone area takes them.
    struct RowPlan {
        std::uint32_t skip = 0;       // rasterised rows above the halftone area, dropped
        std::uint32_t start = 0;      // the halftone row of the first row sent
        std::uint32_t rowsToSend = 0; // rows to hand over, starting there
        std::uint32_t halftoneHeight = 0;
    };

    CPTEZIDIRuz() = default;
    virtual ~CPTEZIDIRuz();
    CPTEZIDIRuz(const CPTEZIDIRuz&) = delete;
    CPTEZIDIRuz& operator=(const CPTEZIDIRuz&) = delete;

    // Binds the library and sends its initialise message; the returned handle is kept.
    virtual DriverStatus OnInitialize(CPTEDataManager* dataManager, CPTEIOManager* ioManager, CPTECancelManager* cancelManager);
    // -50 unless the page header is RGBA in chunked order; on a two-way connection a fresh status read
    // that fails fails the job.
    virtual DriverStatus InitializeJob();
    virtual DriverStatus StartPage();
    // On failure the raster manager is cancelled and the code returned.
    virtual DriverStatus WriteRasterData(CPTERasterManager* rasterManager);
    virtual DriverStatus EndPage();
    // The library's failure is not reported.
    virtual DriverStatus TerminateJob();
    virtual DriverStatus CancelJob();

    // Geometry from a page information area: skip/offset of the raster top against the halftone top,
    // and the rows both share with the halftone area's height (negatives become 0).
    static void GetRasterTopPosition(const SZIDIRuzPageInfo& page, std::uint32_t* skip, std::uint32_t* offset);
    static void GetHalftoneAreaHeight(const SZIDIRuzPageInfo& page, std::uint32_t* overlap, std::uint32_t* halftoneHeight);
    static RowPlan PlanRows(const SZIDIRuzPageInfo& page, std::uint32_t pageRows, bool alignToLinesPerWrite);

    const SZIDIRuzPageInfo& GetPageInfo() const { return m_pageInfo; }

protected:
    DriverStatus InitializeZIDIRuz();
    DriverStatus TerminateZIDIRuz();
    DriverStatus SendSimpleMessage(std::uint32_t message);
    // Fills the raster-format words; -50 for a layout other than chunked RGBA.
    DriverStatus SetRasterFormat(SZIDIRuzInitializeJob* block) const;

    void* m_handle = nullptr;
    CZIDIRuzFramework m_framework;
    CPTEDataManager* m_dataManager = nullptr;
    CPTEIOManager* m_ioManager = nullptr;
    CPTECancelManager* m_cancelManager = nullptr;
    unsigned char m_statusReply[260] = {};
    SZIDIRuzPageInfo m_pageInfo = {};
};
