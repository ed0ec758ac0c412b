// The printer-command stage of one handle: a job's RGBA bands become ink planes through the halftoning
// library and the planes a weaved ECL command stream through the middleware, written through the
// filter's I/O callbacks.
//
// Threads: every message comes from the filter's main thread except the cancel, which only sets a flag
// (safe from any thread); a chunk's line pairs are halftoned on the halftoning team's threads while the
// filter reads the next chunk, and its rasters go to the middleware on the team's writer thread, which
// alone drives the middleware and the write callback while a page's chunks come. Every message but a
// chunk waits until the writer is done first (the page's end writes the rest and flushes the
// middleware on the main thread). After a cancel the writer writes no more, and the next message from
// the main thread ends what was in progress: the middleware's buffered passes are dropped, a sheet
// already printed on is ejected, and the job still ends with its closing command, so the stream never
// stops inside a command.
//
// A trace of what reached the stage ("JOB", "PAGE n", "ENDPAGE n rows=R ink=I", "CANCEL", "ENDJOB") is
// appended to the file named by $ZIDIRUZ_TRACE, never to the print stream.
#pragma once

#include "HalftoneTeam.h"
#include "ModelResources.h"
#include "StageLibraries.h"

#include <printer-command/ZIDIRuzMessages.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace printer_command {

enum : int32_t {
    kStageNoErr = 0,
    kStageParamErr = -50,
    kStageNotFoundErr = -43,
    kStageMemFullErr = -108,
    kStageLibraryErr = -1,
};

class PrinterCommandStage {
public:
    PrinterCommandStage() = default;
    ~PrinterCommandStage();
    PrinterCommandStage(const PrinterCommandStage&) = delete;
    PrinterCommandStage& operator=(const PrinterCommandStage&) = delete;

    int32_t initializeJob(SZIDIRuzInitializeJob& job);
    int32_t startPage(SZIDIRuzStartPage& start);
    int32_t writeRows(const SZIDIRuzWriteRasterData& chunk);
    int32_t endPage();
    int32_t terminateJob();
    void cancel() { m_cancelled.store(true); }

private:
    // The halftoning library's init records of the mode for lines `width` pixels wide, the tone
    // callback reading `tone`; the resources are the caller's to set.
    struct HalftoneRecords {
        CMM_INFO cmm{};
        HT_INFO ht{};
        HALFTONE_INIT_INFO info{};
        HalftoneRecords(const PrintMode& mode, uint32_t width, ToneRecord* tone);
    };
    // Ordered dither runs on as many handles as help, at most this many.
    static constexpr unsigned kMostHalftoneHandles = 4;
    // Chunks halftoned or written while the filter reads the next.
    static constexpr std::size_t kChunksInFlight = 2;

    int32_t loadModel(const platform::Value& printSettings);
    int32_t openPage(uint32_t width);
    // One per core up to the most, for ordered dither; "$ZIDIRUZ_HALFTONE_HANDLES" sets the number.
    unsigned halftoneHandles() const;
    HalftoneHandle* openHalftone(uint32_t width, ToneRecord& tone, int32_t* status);
    // Waits until `inFlight` batches are left unwritten.
    int32_t writeHalftoned(std::size_t inFlight);
    // On the writer thread.
    int32_t writeRaster(uint32_t raster, const uint8_t* planes);
    void dropPage();
    void endHalftone();
    // Every byte goes out whole or the I/O error comes back.
    int32_t write(const uint8_t* bytes, uint32_t count);
    // Writes the command being gathered, then these bytes, so every write is whole commands.
    int32_t writeCommand(const uint8_t* bytes, uint32_t count);
    int32_t flushCommand();
    static int32_t emit(void* context, const FB_OUTPUT_REC* record);
    // The halftoning library's tone-modification callback of a handle, whose context is its ToneRecord:
    // every ink's tone scaled to the mode's density, or the line pair left as the library has it at
    // full density.
    static int modifyTone(void* context, void* request, int linePair, uint32_t** results);
    void trace(const std::string& line);
    int32_t fail(int32_t status, const std::string& reason);

    SIOProcs m_io = {};
    std::FILE* m_trace = nullptr;
    bool m_inJob = false;
    std::atomic<bool> m_cancelled{false};
    bool m_cancelSeen = false;

    ModelResources m_model;
    StageLibraries m_libraries;
    bool m_bound = false;
    int32_t m_pageLength = 0;
    std::unique_ptr<HalftoneTeam> m_team;  // for the width of the last page
    int m_inks = 0;
    int m_inputOfInk[8] = {};  // the middleware's input plane of each output ink

    unsigned m_page = 0;
    unsigned long m_rows = 0;
    unsigned long m_ink = 0;
    FB_HOST_REC m_host = {};
    FB_HANDLE m_fb = nullptr;
    bool m_pageOpen = false;
    uint32_t m_width = 0;
    std::size_t m_stride = 0;
    unsigned m_pending = 0;           // lines of the band already taken: 0, or 1 in m_carried
    uint32_t m_bandLine = 0;          // the raster of the band's first line
    uint32_t m_nextRaster = 0;        // rows before it have been handed over
    std::vector<uint8_t> m_carried;   // the band's first line when it waits for its partner
    std::vector<HalftoneTeam::Pair> m_pairs;
    std::vector<uint32_t> m_toneCurve;  // 256 entries in 12.4 fixed point, shared by every ink
    int32_t m_ioError = 0;
    uint32_t m_refusedRaster = 0;  // by the middleware, on the writer thread
    // The middleware hands a raster command out in pieces (its head, then its rows); they go to the
    // printer in one write, so a cancel that refuses later writes never cuts a command in two.
    std::vector<uint8_t> m_command;
};

} // namespace printer_command
