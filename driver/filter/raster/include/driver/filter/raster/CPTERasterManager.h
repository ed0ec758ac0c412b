// Turns pages of the print document into 8-bit RGBA raster rows for the printer-command library.
//
// One manager serves a job. RasterizePage starts the page's raster thread and returns at once; the
// thread has the page redrawn as a one-page PDF, draws that once into a recording of the whole raster,
// renders the recording band by band (at most 16 MiB of rows per band), converts each band to 8 bits and
// appends its rows to the band buffer. The main thread reads,
// skips and discards rows from the same buffer (ReadRaster, SkipTopRaster, SkipRestRaster) and asks for
// the object information of each chunk it writes.
//
// Threads: the buffer and its read position are guarded by the raster thread object's mutex. A band's
// object-map entries are written before its rows enter the buffer, so a reader that has taken rows sees
// their entries through the same lock. The cancel flag and the thread's run state are atomics read
// without it. The producer waits in 500 ms steps while the buffer is full, the reader in 5 ms steps while
// rows are missing, both on the platform clock.
#pragma once

#include <driver/filter/pipeline/SObjectInfo.h>
#include <driver/filter/raster/CPTEColorSpace.h>
#include <driver/filter/raster/CRasterDataBuffer.h>

#include <driver/utility/XThread.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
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
    DriverStatus CancelJob()
    {
        m_cancel.store(true);
        return kDriverNoErr;
    }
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

    void CleanupClass();

private:
    static void* RasterizePageThreadHandler(void* manager);
    void RasterizeThread();
    DriverStatus Rasterize(const CCGPDFPage& page);
    // The page with margins and expansion, as operations that each band replays: the page is interpreted
    // once however many bands it has.
    DriverStatus DrawPageSource(double expand, const CCGPDFPage& page, CCGLayer* source) const;
    DriverStatus RasterizeBand(std::uint32_t band, std::uint32_t rows, std::uint32_t bandHeight, float offset,
        const CCGLayer& source);

    DriverStatus InitializePDFConverter();
    DriverStatus InitializeRasterConverter();
    DriverStatus InitializeColorSpace();
    DriverStatus SetPaperAndPageRectParameter();
    DriverStatus GetExpandRate(double* rate) const;
    DriverStatus GetThumbnailExpandRate(double* rate) const;
    DriverStatus CreateObjectMap();

    DriverStatus CreateCCGContext(std::uint32_t rows, CCGBitmapContext* bitmap, CCGLayer* layer, CCGContext* context) const;
    DriverStatus CreateGlayCCGContext(std::uint32_t rows, CCGBitmapContext* bitmap, CCGLayer* layer, CCGContext* context) const;
    // Anti-aliasing off, and a layer of the band's size with its drawing context.
    DriverStatus CreateLayerContext(std::uint32_t rows, CCGBitmapContext* bitmap, CCGLayer* layer, CCGContext* context) const;
    // Margins, expansion and the page, in the layer context.
    DriverStatus DrawPageIntoLayer(CCGContext& context, float offset, double expand, const CCGPDFPage& page) const;
    // The layer drawn into the bitmap, `between` run on the result, and the layer drawn again in the mode.
    DriverStatus DrawLayerTwice(const CCGLayer& layer, CCGBitmapContext& bitmap, std::int32_t blendMode,
        const std::function<void()>& between) const;
    DriverStatus AffineTransformLandscape(CCGContext& context, float offset, double expand) const;
    DriverStatus ScaleCTMExpand(CCGContext& context, double expand) const;
    DriverStatus DrawPDFPage(const CCGPDFPage& page, CCGContext& context) const;
    DriverStatus DrawPDFDataPerLayer(const CCGLayer& layer, CCGBitmapContext& bitmap) const;
    DriverStatus DrawGlayPDFDataPerLayer(const CCGLayer& layer, CCGBitmapContext& bitmap) const;
    DriverStatus SetObjectMapWithLayer(std::uint32_t band, std::uint32_t rows, std::uint32_t bandHeight, float offset,
        const CCGLayer& source);
    void SetObjectMapInfoPerLayer(const CCGBitmapContext& bitmap, std::uint32_t firstRow);

    bool IsReadyWriteRaster(std::uint32_t rows);
    bool IsReadyReadRaster(std::uint32_t rows);
    bool IsCancelled() const { return m_cancel.load(); }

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
};
