// Turns pages of the print document into 8-bit RGBA raster rows for the printer-command library.
//
// One manager serves a job. RasterizePage starts the page's raster thread and returns at once; the
// thread has the page redrawn as a one-page PDF and renders it band by band (at most 16 MiB of rows per
// band) with a team of band workers, itself one of them: each worker draws the page once into a
// recording of the whole raster, then takes the next band not yet taken, replays its recording into a
// band-sized layer, draws that on white paper into 8-bit rows and, when every band above it has gone
// in, appends the rows to the band buffer. So bands render on several cores while the main thread
// halftones the bands before them, and no more than a band per worker waits beside the buffer. The
// raster thread records first and draws rows across its recording, which makes the glyph images of its
// large text (tens of megabytes a copy); the other workers start only as far as their copies fit the
// copy budget, each copy counted at what the raster thread's then holds or, when more, at what each
// copy of the last page held once drawn. A page's documents go, with
// their fonts' glyph images, when it is done. The main thread reads, skips and discards rows from the buffer
// (ReadRaster, SkipTopRaster, SkipRestRaster) and asks for the object information of each chunk it
// writes.
//
// Threads: the buffer and its read position are guarded by the raster thread object's mutex. A band's
// object-map entries are written before its rows enter the buffer, so a reader that has taken rows sees
// their entries through the same lock. The cancel flag and the thread's run state are atomics read
// without it. The producer waits in steps of at most 500 ms while the buffer is full, the reader in
// steps of at most 5 ms while rows are missing, both on the platform clock; each side wakes the other
// as soon as it has changed the buffer. Workers take their turn to append in band order under a lock of
// the team; a worker's recording, layer and rows are its own. Colour emulation and the reduction of
// 16-bit bands carry state from band to band and run in that turn.
#pragma once

#include <driver/filter/pipeline/SObjectInfo.h>
#include <driver/filter/raster/CPTEColorSpace.h>
#include <driver/filter/raster/CRasterDataBuffer.h>
#include <driver/filter/raster/BandLayerPool.h>

#include <driver/utility/XThread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CBuffer;
class CCGBitmapContext;
class CCGContext;
class CCGLayer;
class CCGPDFDocument;
class CCGPDFPage;
class CPTEDataManager;
class CPTEPDFConverter;
class CPTERasterConverter;
class CRaster;
struct SZIDIRuzWriteRasterData;

class CPTERasterManager {
public:
    static constexpr std::uint32_t kBandLimit = 16777216;
    static constexpr std::uint32_t kBufferLimit = 67108864;

    // The band layout of a page W pixels wide and H rows high.
    struct LayerParameter {
        std::uint32_t bandHeight = 0;
        std::uint32_t bandCount = 0;
        std::uint32_t lastBandHeight = 0;
    };
    // -50 for a raster too wide for one row in a band.
    static DriverStatus CalcLayerParameter(std::uint32_t width, std::uint32_t height, LayerParameter* layout);

    CPTERasterManager();
    virtual ~CPTERasterManager();
    CPTERasterManager(const CPTERasterManager&) = delete;
    CPTERasterManager& operator=(const CPTERasterManager&) = delete;

    // Converters, output colour space, page size and band buffer, in that order; the first failure.
    DriverStatus OnInitialize(CPTEDataManager* dataManager, CCGPDFDocument* spooled, CCGPDFDocument* print);
    // Starts the page's raster thread, after joining the previous page's: the reader must have finished
    // that page with SkipRestRaster first. -50 for a raster too wide for one row in a band.
    DriverStatus RasterizePage(std::uint32_t page, unsigned char thumbnail);
    // Fills the block's object record for its rows from `row` on; nothing while the object map is off.
    DriverStatus GetObjectInfo(SZIDIRuzWriteRasterData* block, std::uint32_t row) const;
    DriverStatus CancelJob();
    std::uint32_t GetRasterWidth() const { return m_width; }
    std::uint32_t GetRasterHeight() const { return m_height; }
    std::uint32_t GetRasterRowBytes() const { return m_width * 4; }
    std::uint32_t GetProcessingLineCount() const { return m_processingRow; }
    std::uint8_t GetRasterThreadState() const { return m_thread.GetRunState(); }

    // The reader's side. -50 when the rows do not come (cancelled, or the raster thread ended without
    // them); -108 when memory cannot be had.
    DriverStatus ReadRaster(std::uint32_t rows, CBuffer& out);
    DriverStatus SkipTopRaster(std::uint32_t rows);
    // Drops the rest of the page and returns once the raster thread has finished.
    DriverStatus SkipRestRaster();
    DriverStatus DeleteRestRasterBuffer();

    // The producer's side, on the raster thread: -50 when cancelled while waiting or for an empty band.
    DriverStatus CopyToCurrentRasterizeBuffer(const CRaster& raster);

    // Band workers of a page, the raster thread among them: one per core beyond the main thread's, at
    // most kMostBandWorkers (more only fill the buffer sooner and hold more memory).
    static constexpr unsigned kMostBandWorkers = 4;
    static unsigned BandWorkerCount();
    // At most `workers` band workers from the next page on (0 counts as 1): one gives the rows a page
    // rendered on one core has, and so do more.
    void SetBandWorkers(unsigned workers) { m_bandWorkers = workers; }
    // The memory the other workers' copies of a page may hold together, their recordings and the glyph
    // images their drawing makes: a page of large images, transparency or large text holds far more
    // than its bands, and renders on fewer workers.
    static constexpr std::size_t kCopyBudget = 64u << 20;
    void SetCopyBudget(std::size_t bytes) { m_copyBudget = bytes; }
    // The workers that rendered the last page (from the raster thread's start of the page on).
    unsigned GetLastPageWorkers() const { return m_lastPageWorkers.load(); }

    void CleanupClass();

private:
    // Where the page lies in the raster: the translation by the margins (in raster units, times the
    // expand rate), then the scale of the expand rate at the print resolution.
    struct Placement {
        float x = 0, y = 0, scale = 1;
    };
    // What a band worker keeps from band to band and page to page, so that band memory is not mapped
    // and faulted in anew for every band: the object map's grey bitmap with its layer and the layer's
    // context. (The colour layers come from the job's pool.)
    struct BandScratch {
        std::unique_ptr<CCGBitmapContext> greyBitmap;
        std::unique_ptr<CCGLayer> greyLayer;
        std::unique_ptr<CCGContext> greyContext;
        std::uint32_t greyRows = 0;
        ~BandScratch();
    };
    // One page's band team.
    struct BandTeam {
        std::uint32_t bandCount = 0, bandHeight = 0, lastBandHeight = 0;
        Placement placement;
        // Rows drawn straight from the layer: 8 bits and no colour emulation.
        bool straightRows = false;
        std::atomic<std::uint32_t> nextBand{1};
        std::mutex lock;
        std::condition_variable turn;
        // Under `lock`: the bands in the buffer, the first band that will not come (failed, or left
        // because of a cancel) and the first failure.
        std::uint32_t appended = 0;
        std::uint32_t stopBand = UINT32_MAX;
        DriverStatus failure = kDriverNoErr;
    };

    static void* RasterizePageThreadHandler(void* manager);
    void RasterizeThread();
    DriverStatus Rasterize(const CCGPDFPage& page);
    // The page with margins and expansion, as operations that each band replays: a worker interprets the
    // page once however many bands it renders.
    DriverStatus DrawPageSource(const Placement& placement, const CCGPDFPage& page, CCGLayer* source) const;
    DriverStatus GetPlacement(double expand, Placement* placement) const;
    // A copy makes the glyph images of its text when a band first draws it, not when it records the
    // page, and large text takes tens of megabytes a copy. So before the other workers start, the raster
    // thread draws single rows across its recording, this far apart: every text run taller than that
    // has its glyph images made in its copy, which its own bands then use, and what the copy holds
    // tells the budget what the others' would. Shorter text makes glyph images too small to matter.
    static constexpr std::uint32_t kRowsAcrossSpacing = 256;
    void DrawRowsAcross(const CCGLayer& source) const;
    // One worker of the team over its own recording of the page: bands until none is left.
    void RunBandWorker(BandTeam& team, const CCGLayer& source, BandScratch& scratch);
    DriverStatus RasterizeBand(BandTeam& team, std::uint32_t band, const CCGLayer& source, BandScratch& scratch);
    // Waits until every band above `band` is in the buffer; false when one of them will not come.
    bool AwaitTurn(BandTeam& team, std::uint32_t band);
    // The band is in the buffer (status 0), or it and the bands below it will not come.
    void EndTurn(BandTeam& team, std::uint32_t band, DriverStatus status);
    // A clear layer of the band's height from the job's pool; null when cancelled or with the failure.
    std::unique_ptr<BandLayerPool::Layer> TakeLayer(std::uint32_t rows, const CCGLayer& source, DriverStatus* status);
    // The grey bitmap and its cleared layer for a band of `rows`, kept from the band before when as high.
    DriverStatus PrepareGreyLayer(BandScratch& scratch, std::uint32_t rows) const;
    DriverStatus AppendRows(const std::uint8_t* rows, std::uint32_t count, std::uint32_t stride);
    // The band's rows made in the layer's pixels go into the buffer as they are; the layer goes back to
    // the pool once the reader has taken them.
    DriverStatus LendRows(std::unique_ptr<BandLayerPool::Layer> layer, std::uint32_t count);

    DriverStatus InitializePDFConverter();
    DriverStatus InitializeRasterConverter();
    DriverStatus InitializeColorSpace();
    DriverStatus SetPaperAndPageRectParameter();
    DriverStatus GetExpandRate(double* rate) const;
    DriverStatus GetThumbnailExpandRate(double* rate) const;
    DriverStatus CreateObjectMap();

    DriverStatus CreateGlayCCGContext(std::uint32_t rows, CCGBitmapContext* bitmap, CCGLayer* layer, CCGContext* context) const;
    // Anti-aliasing off, and a layer of the band's size with its drawing context.
    DriverStatus CreateLayerContext(std::uint32_t rows, CCGBitmapContext* bitmap, CCGLayer* layer, CCGContext* context) const;
    // The layer drawn into the bitmap, `between` run on the result, and the layer drawn again in the mode.
    DriverStatus DrawLayerTwice(const CCGLayer& layer, CCGBitmapContext& bitmap, std::int32_t blendMode,
        const std::function<void()>& between) const;
    // Into a fresh recording: the page alone, as a clear of the page's rectangle would leave its pixels.
    DriverStatus DrawPDFPage(const CCGPDFPage& page, CCGContext& context) const;
    DriverStatus DrawPDFDataPerLayer(const CCGLayer& layer, CCGBitmapContext& bitmap) const;
    DriverStatus DrawGlayPDFDataPerLayer(const CCGLayer& layer, CCGBitmapContext& bitmap) const;
    DriverStatus SetObjectMapWithLayer(std::uint32_t band, std::uint32_t rows, std::uint32_t bandHeight, float offset,
        const CCGLayer& source, BandScratch& scratch);
    void SetObjectMapInfoPerLayer(const CCGBitmapContext& bitmap, std::uint32_t firstRow);

    bool IsReadyWriteRaster(std::uint32_t rows);
    bool IsReadyReadRaster(std::uint32_t rows);
    bool IsCancelled() const { return m_cancel.load(); }
    // Wakes the waits on the buffer: rows went in or out, the thread ended, the job was cancelled.
    void SignalBufferChange();
    std::uint64_t BufferChanges();
    // Sleeps up to `step` on the platform clock, unless the buffer has changed since `seen`.
    void AwaitBufferChange(std::uint64_t seen, std::chrono::microseconds step);

    CPTEDataManager* m_dataManager = nullptr;
    CCGPDFDocument* m_printDocument = nullptr;
    CCGPDFDocument* m_spooledDocument = nullptr;
    std::unique_ptr<CPTEPDFConverter> m_pageConverter;
    std::unique_ptr<CPTERasterConverter> m_rasterConverter;
    CPTEColorSpace m_colorSpace;
    std::atomic<bool> m_cancel{false};
    XThread m_thread;
    std::uint32_t m_pageNumber = 0;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::vector<SObjectInfo> m_objectMap;
    bool m_objectMapOn = false;
    std::uint32_t m_consumedRows = 0;
    std::uint32_t m_processingRow = 0;
    CRasterDataBuffer m_buffer;
    bool m_thumbnail = false;
    std::mutex m_signalLock;
    std::condition_variable_any m_signal;
    std::uint64_t m_bufferChanges = 0; // under m_signalLock
    std::vector<std::unique_ptr<BandScratch>> m_scratch;
    // The band layers, one more than the workers: the reader may hold the rest of one band's rows
    // while the next band waits for a layer, and every other worker holds one.
    std::shared_ptr<BandLayerPool> m_layers;
    // The reader waits for rows that are not in the buffer.
    std::atomic<bool> m_readerWaits{false};
    unsigned m_bandWorkers = BandWorkerCount();
    std::size_t m_copyBudget = kCopyBudget;
    // The memory in use once the page's copies are drawn, and their number; then what each copy of the
    // last page held, its recording, document and the glyph images of its fonts. Written by one page's
    // raster thread and read by the next one's, which the join orders.
    struct PageDrawn {
        std::size_t bytes = 0;
        unsigned workers = 0;
    };
    PageDrawn m_pageDrawn;
    std::size_t m_lastCopyBytes = 0;
    std::atomic<unsigned> m_lastPageWorkers{0};
};
