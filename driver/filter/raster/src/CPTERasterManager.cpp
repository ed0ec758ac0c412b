#include <driver/filter/raster/CPTERasterManager.h>

#include <driver/filter/pipeline/CPTEDataManager.h>
#include <driver/filter/raster/CPTEPDFConverter.h>
#include <driver/filter/raster/CPTERasterConverter.h>
#include <driver/filter/raster/CRaster.h>
#include <driver/filter/raster/LayerOnPaper.h>
#include <driver/filter/raster/SZIDIRuzWriteRasterData.h>

#include <driver/utility/CCFArray.h>
#include <driver/utility/CCFDictionary.h>
#include <driver/utility/CCFNumber.h>
#include <driver/utility/CCGBitmapContext.h>
#include <driver/utility/CCGLayer.h>
#include <driver/utility/CCGPDFDocument.h>
#include <driver/utility/CCGPDFPage.h>
#include <driver/utility/CException.h>
#include <driver/utility/STThreadLocker.h>

#include <platform/core/Clock.h>
#include <platform/graphics/Context.h>
#include <platform/graphics/PixelFormat.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <new>
#include <system_error>
#include <thread>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SANITIZED_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SANITIZED_ALLOCATOR 1
#endif
#endif
#if SANITIZED_ALLOCATOR
// The sanitizers' runtime answers this for their own allocator.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

using platform::graphics::AlphaInfo;

namespace {
// Bytes the allocator has handed out and not had back, on every thread; a sanitizer's allocator keeps
// its own count.
std::size_t AllocatedBytes()
{
#if SANITIZED_ALLOCATOR
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

constexpr auto kWriterPoll = std::chrono::microseconds(500000);
constexpr auto kReaderPoll = std::chrono::microseconds(5000);
constexpr std::size_t kLeastCopyBytes = 64u << 10;
constexpr std::int32_t kBlendNormal = 0;
constexpr std::int32_t kBlendMultiply = 1;

// A number of the "ThumbnailPrintSetting" dictionary's "ImageSize" array.
DriverStatus imageSizeElement(const CCFArray& sizes, std::int32_t index, std::uint32_t* value)
{
    CCFNumber number;
    DriverStatus status = sizes.GetAt(index, &number);
    return status == kDriverNoErr ? number.GetValue(value) : status;
}

} // namespace

CPTERasterManager::CPTERasterManager() : m_thread(0, nullptr), m_layers(std::make_shared<BandLayerPool>()) {}

CPTERasterManager::BandScratch::~BandScratch() = default;

unsigned CPTERasterManager::BandWorkerCount()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMostBandWorkers);
}

DriverStatus CPTERasterManager::CancelJob()
{
    m_cancel.store(true);
    SignalBufferChange();
    m_layers->Wake();
    return kDriverNoErr;
}

void CPTERasterManager::SignalBufferChange()
{
    {
        std::lock_guard lock(m_signalLock);
        ++m_bufferChanges;
    }
    m_signal.notify_all();
}

std::uint64_t CPTERasterManager::BufferChanges()
{
    std::lock_guard lock(m_signalLock);
    return m_bufferChanges;
}

void CPTERasterManager::AwaitBufferChange(std::uint64_t seen, std::chrono::microseconds step)
{
    std::unique_lock lock(m_signalLock);
    if (m_bufferChanges == seen)
        platform::Clock::current().waitFor(m_signal, lock, step);
}

CPTERasterManager::~CPTERasterManager()
{
    // The page's thread may still be drawing when a failed job ends early: it stops before its
    // converters and the buffer go.
    CancelJob();
    m_thread.Close();
    CleanupClass();
}

void CPTERasterManager::CleanupClass()
{
    m_objectMap.clear();
    m_objectMap.shrink_to_fit();
    m_objectMapOn = false;
    m_pageConverter.reset();
    m_rasterConverter.reset();
    m_scratch.clear();
}

DriverStatus CPTERasterManager::CalcLayerParameter(std::uint32_t width, std::uint32_t height, LayerParameter* layout)
{
    if (!layout)
        return kDriverMemFullErr;
    LayerParameter result;
    if (height == 0) {
        *layout = result;
        return kDriverNoErr;
    }
    std::uint64_t bandHeight = width == 0 ? height : kBandLimit / (4ull * width);
    if (bandHeight == 0)
        return kDriverParamErr;
    result.bandCount = std::uint32_t((height + bandHeight - 1) / bandHeight);
    result.bandHeight = result.bandCount == 1 ? height : std::uint32_t(bandHeight);
    result.lastBandHeight = std::uint32_t(height - bandHeight * (result.bandCount - 1));
    *layout = result;
    return kDriverNoErr;
}

DriverStatus CPTERasterManager::OnInitialize(CPTEDataManager* dataManager, CCGPDFDocument* spooled, CCGPDFDocument* print)
{
    if (!dataManager || !print)
        return kDriverMemFullErr;
    m_dataManager = dataManager;
    m_spooledDocument = spooled;
    m_printDocument = print;
    try {
        ThrowIfError(InitializePDFConverter());
        ThrowIfError(InitializeRasterConverter());
        ThrowIfError(InitializeColorSpace());
        ThrowIfError(SetPaperAndPageRectParameter());
        ThrowIfError(m_buffer.OnInitialize(m_width * 4));
        return kDriverNoErr;
    } catch (const CException& e) {
        return e.GetErrorCode();
    }
}

DriverStatus CPTERasterManager::InitializePDFConverter()
{
    m_pageConverter.reset(new (std::nothrow) CPTEPDFConverter());
    if (!m_pageConverter)
        return kDriverMemFullErr;
    return m_pageConverter->OnInitialize(m_dataManager, m_printDocument);
}

DriverStatus CPTERasterManager::InitializeRasterConverter()
{
    m_rasterConverter.reset(new (std::nothrow) CPTERasterConverter());
    if (!m_rasterConverter)
        return kDriverMemFullErr;
    return m_rasterConverter->OnInitialize(m_dataManager);
}

DriverStatus CPTERasterManager::InitializeColorSpace()
{
    DriverStatus status = m_colorSpace.OnInitialize(m_dataManager);
    return status == kDriverNoErr ? m_colorSpace.InitializeColorSpace(m_spooledDocument) : status;
}

DriverStatus CPTERasterManager::SetPaperAndPageRectParameter()
{
    if (!m_thumbnail)
        return m_dataManager->GetCUPSPageHeader2()->GetCUPSSize(&m_width, &m_height);
    CCFDictionary thumbnail;
    CCFArray sizes;
    std::uint32_t width = 0, height = 0;
    DriverStatus status = m_dataManager->GetPrintSettings()->GetSetting("ThumbnailPrintSetting", &thumbnail);
    if (status == kDriverNoErr)
        status = thumbnail.GetValue("ImageSize", &sizes);
    if (status == kDriverNoErr)
        status = imageSizeElement(sizes, 3, &width);
    if (status == kDriverNoErr)
        status = imageSizeElement(sizes, 2, &height);
    if (status != kDriverNoErr)
        return status;
    m_width = width;
    m_height = height;
    return kDriverNoErr;
}

DriverStatus CPTERasterManager::GetExpandRate(double* rate) const
{
    CPTEPrintSettings* settings = m_dataManager->GetPrintSettings();
    double borderless = 0, zoom = 0;
    DriverStatus status = settings->GetSetting("BorderlessScalingFactor", &borderless);
    if (status == kDriverNoErr)
        status = settings->GetSetting("ZoomExpandRate", &zoom);
    if (status != kDriverNoErr)
        return kDriverParamErr;
    double expand = borderless * zoom;
    if (m_thumbnail) {
        double factor = 1;
        status = GetThumbnailExpandRate(&factor);
        if (status != kDriverNoErr)
            return status;
        expand *= factor;
    }
    *rate = expand;
    return kDriverNoErr;
}

DriverStatus CPTERasterManager::GetThumbnailExpandRate(double* rate) const
{
    *rate = 1;
    CCFDictionary thumbnail;
    if (m_dataManager->GetPrintSettings()->GetSetting("ThumbnailPrintSetting", &thumbnail) != kDriverNoErr)
        return kDriverNoErr;
    std::int32_t divisor = 0;
    if (thumbnail.GetValue("ThumbnailExpandRate", &divisor) != kDriverNoErr)
        return kDriverParamErr;
    if (divisor != 0)
        *rate = 1.0 / divisor;
    return kDriverNoErr;
}

DriverStatus CPTERasterManager::CreateObjectMap()
{
    try {
        m_objectMap.assign(m_height, SObjectInfo{});
        return kDriverNoErr;
    } catch (const std::bad_alloc&) {
        m_objectMap.clear();
        return kDriverMemFullErr;
    }
}

DriverStatus CPTERasterManager::RasterizePage(std::uint32_t page, unsigned char thumbnail)
{
    if (!m_dataManager || !m_pageConverter)
        return kDriverMemFullErr;
    // The previous page's thread has finished (its reader waited for that); join it before the next.
    m_thread.Close();
    m_width = 0;
    m_height = 0;
    m_pageNumber = page;
    m_thumbnail = thumbnail != 0;
    DriverStatus status = SetPaperAndPageRectParameter();
    if (status != kDriverNoErr)
        return status;
    // A raster too wide for one row in a band is refused here rather than by a thread without rows.
    LayerParameter layout;
    status = CalcLayerParameter(m_width, m_height, &layout);
    if (status != kDriverNoErr)
        return status;
    m_objectMapOn = false;
    m_consumedRows = 0;
    m_processingRow = 0;
    long distinction = 0;
    if (m_dataManager->GetPrintSettings()->GetSetting("ObjectDistinction", &distinction) == kDriverNoErr && distinction == 1) {
        status = CreateObjectMap();
        if (status != kDriverNoErr)
            return status;
        m_objectMapOn = true;
    }
    return m_thread.Open(&CPTERasterManager::RasterizePageThreadHandler, this);
}

void* CPTERasterManager::RasterizePageThreadHandler(void* manager)
{
    static_cast<CPTERasterManager*>(manager)->RasterizeThread();
    return nullptr;
}

void CPTERasterManager::RasterizeThread()
{
    m_thread.SetRunState(XThread::kRunning);
    // A failure is not reported from here: the reader finds the thread finished without its rows.
    {
        CCGPDFPage page;
        if (m_pageConverter->GetConvertedPDFPage(std::int32_t(m_pageNumber), &page) == kDriverNoErr)
            Rasterize(page);
    }
    // The page's documents go with their fonts' glyph images, which no other page uses, rather than stay
    // among the renderer's unused fonts; what that gives back is what the page's copies held.
    m_pageConverter->ReleaseConvertedPage();
    platform::graphics::Context::releaseUnusedFonts();
    if (m_pageDrawn.workers > 0) {
        const std::size_t now = AllocatedBytes();
        m_lastCopyBytes = (m_pageDrawn.bytes - std::min(m_pageDrawn.bytes, now)) / m_pageDrawn.workers;
    }
    m_pageDrawn = {};
    m_thread.SetRunState(XThread::kFinished);
    SignalBufferChange();
}

DriverStatus CPTERasterManager::Rasterize(const CCGPDFPage& page)
{
    LayerParameter layout;
    DriverStatus status = CalcLayerParameter(m_width, m_height, &layout);
    if (status != kDriverNoErr || layout.bandCount == 0)
        return status;
    double expand = 0;
    status = GetExpandRate(&expand);
    BandTeam team;
    if (status == kDriverNoErr)
        status = GetPlacement(expand, &team.placement);
    if (status != kDriverNoErr)
        return status;
    team.bandCount = layout.bandCount;
    team.bandHeight = layout.bandHeight;
    team.lastBandHeight = layout.lastBandHeight;
    team.straightRows = m_dataManager->GetCUPSPageHeader2()->cupsBitsPerColor == 8 && m_rasterConverter->PassesEightBitRows();
    const unsigned workers = std::clamp<unsigned>(m_bandWorkers, 1, layout.bandCount);
    m_layers->SetMost(workers + 1);
    try {
        while (m_scratch.size() < workers)
            m_scratch.push_back(std::make_unique<BandScratch>());
    } catch (const std::bad_alloc&) {
        return kDriverMemFullErr;
    }
    // The raster thread records the page first: the memory its recording holds tells how many copies of
    // it the other workers may make within the budget. They draw them from documents of their own; with
    // fewer copies or threads than asked for, those there render every band.
    CCGLayer source;
    const std::size_t before = AllocatedBytes();
    const bool recorded = DrawPageSource(team.placement, page, &source) == kDriverNoErr;
    if (recorded)
        DrawRowsAcross(source);
    // A copy holds its recording and, once drawn, its document with the glyph images of its fonts: what
    // the raster thread's copy holds after its rows across the page, or as much as each copy of the
    // previous page held, when that is more. A small recording may measure nothing (fonts the renderer
    // let go of make room for its own), but a copy never costs less than its document.
    const std::size_t after = AllocatedBytes();
    const std::size_t cost = std::max({after - std::min(before, after), m_lastCopyBytes, kLeastCopyBytes});
    unsigned copies = workers - 1;
    if (recorded)
        copies = unsigned(std::min<std::size_t>(copies, m_copyBudget / cost));
    std::vector<std::unique_ptr<CCGPDFDocument>> documents;
    std::vector<std::unique_ptr<CCGPDFPage>> pages;
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i <= copies; ++i) {
        try {
            documents.push_back(std::make_unique<CCGPDFDocument>());
            pages.push_back(std::make_unique<CCGPDFPage>());
            if (m_pageConverter->OpenConvertedPageCopy(documents.back().get(), pages.back().get()) != kDriverNoErr)
                break;
            helpers.emplace_back([this, &team, copy = pages.back().get(), scratch = m_scratch[i].get()] {
                // A worker whose recording fails leaves the bands to the others; when none has one, the
                // bands never come and the reader fails the page.
                CCGLayer own;
                if (DrawPageSource(team.placement, *copy, &own) == kDriverNoErr)
                    RunBandWorker(team, own, *scratch);
            });
        } catch (const std::exception&) {
            break;
        }
    }
    m_lastPageWorkers.store(unsigned(helpers.size()) + (recorded ? 1 : 0));
    if (recorded)
        RunBandWorker(team, source, *m_scratch[0]);
    for (auto& helper : helpers)
        helper.join();
    // What every copy of the page holds now, each drawn; they go when the raster thread's page does.
    m_pageDrawn = {AllocatedBytes(), unsigned(helpers.size()) + 1};
    return team.failure;
}

void CPTERasterManager::DrawRowsAcross(const CCGLayer& source) const
{
    CCGContext reference;
    CCGLayer row;
    CCGContext context;
    if (source.GetContext(&reference) != kDriverNoErr || row.Create(reference, float(m_width), 1, nullptr) != kDriverNoErr
        || row.GetContext(&context) != kDriverNoErr || context.SetShouldAntialias(0) != kDriverNoErr)
        return;
    // The recording's rows count from the page's bottom, as the bands place it.
    for (std::uint32_t y = kRowsAcrossSpacing / 2; y < m_height && !IsCancelled(); y += kRowsAcrossSpacing) {
        context.SaveGState();
        source.DrawLayer(context, {0, -float(y)});
        context.RestoreGState();
    }
}

DriverStatus CPTERasterManager::GetPlacement(double expand, Placement* placement) const
{
    CMarginRect margin;
    DriverStatus status = m_dataManager->GetPrintSettings()->GetPaperAndPage()->GetMargin(&margin, 1);
    if (status != kDriverNoErr)
        return status;
    margin.RatioRect(expand, expand);
    double enlarge = 0;
    status = m_dataManager->GetPrintSettings()->GetResolution()->GetPDFToRasterEnlarge(&enlarge);
    if (status != kDriverNoErr)
        return status;
    // The recording is placed as the bottom band places it: the page's bottom on the raster's last row.
    const float offset = 0.0f;
    placement->x = float(-margin.left);
    placement->y = float(offset - float(margin.bottom));
    placement->scale = float(expand * enlarge);
    return kDriverNoErr;
}

DriverStatus CPTERasterManager::DrawPageSource(const Placement& placement, const CCGPDFPage& page, CCGLayer* source) const
{
    CCGContext context;
    DriverStatus status = source->CreateRecording(float(m_width), float(m_height));
    if (status == kDriverNoErr)
        status = source->GetContext(&context);
    if (status == kDriverNoErr)
        status = context.SetShouldAntialias(0);
    if (status != kDriverNoErr)
        return status;
    context.SaveGState();
    status = context.TranslateCTM(placement.x, placement.y);
    if (status == kDriverNoErr)
        status = context.ScaleCTM(placement.scale, placement.scale);
    if (status == kDriverNoErr)
        status = DrawPDFPage(page, context);
    context.RestoreGState();
    return status;
}

void CPTERasterManager::RunBandWorker(BandTeam& team, const CCGLayer& source, BandScratch& scratch)
{
    for (;;) {
        const std::uint32_t band = team.nextBand.fetch_add(1);
        if (band > team.bandCount)
            return;
        {
            std::lock_guard lock(team.lock);
            if (band >= team.stopBand)
                return;
        }
        if (IsCancelled()) {
            EndTurn(team, band, kDriverNoErr);
            return;
        }
        if (RasterizeBand(team, band, source, scratch) != kDriverNoErr || IsCancelled())
            return;
    }
}

bool CPTERasterManager::AwaitTurn(BandTeam& team, std::uint32_t band)
{
    std::unique_lock lock(team.lock);
    team.turn.wait(lock, [&] { return band >= team.stopBand || team.appended + 1 == band; });
    return band < team.stopBand;
}

void CPTERasterManager::EndTurn(BandTeam& team, std::uint32_t band, DriverStatus status)
{
    {
        std::lock_guard lock(team.lock);
        if (status == kDriverNoErr && !IsCancelled() && team.appended + 1 == band) {
            team.appended = band;
        } else if (band < team.stopBand) {
            team.stopBand = band;
            team.failure = status;
        }
    }
    team.turn.notify_all();
}

std::unique_ptr<BandLayerPool::Layer> CPTERasterManager::TakeLayer(std::uint32_t rows, const CCGLayer& source,
    DriverStatus* status)
{
    // A new layer takes its reference context from the recording, as it would from the band's bitmap.
    CCGContext reference;
    *status = source.GetContext(&reference);
    if (*status != kDriverNoErr)
        return nullptr;
    for (;;) {
        auto layer = m_layers->Take(m_width, rows, reference, [this] { return IsCancelled() || m_readerWaits.load(); }, status);
        if (layer || *status != kDriverNoErr || IsCancelled())
            return layer;
        // The reader waits for rows while every layer is out, which a read of several bands at once
        // does: the bands it holds are copied so their layers can draw the next.
        {
            STThreadLocker lock(&m_thread);
            *status = m_buffer.Keep();
        }
        if (*status != kDriverNoErr)
            return nullptr;
        m_readerWaits.store(false);
    }
}

DriverStatus CPTERasterManager::RasterizeBand(BandTeam& team, std::uint32_t band, const CCGLayer& source, BandScratch& scratch)
{
    const std::uint32_t n = team.bandCount;
    const std::uint32_t rows = band == n ? team.lastBandHeight : team.bandHeight;
    // The page lies below the band by the rows of every band beneath it.
    const float offset = band == n ? 0.0f : -float(std::uint64_t(team.bandHeight) * (n - band - 1) + team.lastBandHeight);
    DriverStatus status = kDriverNoErr;
    try {
        if (m_objectMapOn)
            ThrowIfError(SetObjectMapWithLayer(band, rows, team.bandHeight, offset, source, scratch));
        std::unique_ptr<BandLayerPool::Layer> layer = TakeLayer(rows, source, &status);
        if (!layer && status == kDriverNoErr) {
            EndTurn(team, band, kDriverNoErr);
            return kDriverNoErr;
        }
        ThrowIfError(status);
        // The layer goes back to the pool however the band ends, unless its rows went into the buffer.
        struct GiveBack {
            BandLayerPool& pool;
            std::unique_ptr<BandLayerPool::Layer>& layer;
            ~GiveBack() { pool.GiveBack(std::move(layer)); }
        } giveBack{*m_layers, layer};
        layer->context.SaveGState();
        status = source.DrawLayer(layer->context, {0, offset});
        layer->context.RestoreGState();
        ThrowIfError(status);
        if (IsCancelled()) {
            EndTurn(team, band, kDriverNoErr);
            return kDriverNoErr;
        }
        const std::uint32_t rowBytes = m_width * 4;
        if (team.straightRows) {
            // The rows take the place of the layer's pixels, which its next band clears anyway.
            const auto pixels = layer->layer.GetPixels();
            if (!pixels.data || pixels.stride < rowBytes)
                CException::Throw(kDriverParamErr);
            auto* rowsInPlace = reinterpret_cast<std::uint8_t*>(pixels.data);
            DrawLayerTwiceOnPaper(pixels.data, pixels.stride, m_width, rows, rowsInPlace, pixels.stride);
            if (!AwaitTurn(team, band))
                return kDriverNoErr;
            if (pixels.stride == rowBytes)
                status = LendRows(std::move(layer), rows);
            else
                status = AppendRows(rowsInPlace, rows, std::uint32_t(pixels.stride));
        } else {
            CCGBitmapContext bitmap;
            const std::uint32_t bitsPerColor = m_dataManager->GetCUPSPageHeader2()->cupsBitsPerColor;
            std::uint32_t info = std::uint32_t(AlphaInfo::PremultipliedLast);
            if (bitsPerColor == 16)
                info |= platform::graphics::ByteOrder::Little16;
            ThrowIfError(bitmap.CreateARGB(m_width, rows, info, bitsPerColor, &m_colorSpace));
            ThrowIfError(bitmap.SetShouldAntialias(0));
            ThrowIfError(DrawPDFDataPerLayer(layer->layer, bitmap));
            m_layers->GiveBack(std::move(layer));
            // Colour emulation and the 16-bit reduction go band after band.
            if (!AwaitTurn(team, band))
                return kDriverNoErr;
            CRaster raster;
            if (!IsCancelled())
                status = m_rasterConverter->GetConvertedRaster(bitmap, &raster);
            if (status == kDriverNoErr && !IsCancelled())
                status = CopyToCurrentRasterizeBuffer(raster);
        }
    } catch (const CException& e) {
        status = e.GetErrorCode();
    } catch (const std::bad_alloc&) {
        status = kDriverMemFullErr;
    }
    EndTurn(team, band, status);
    return status;
}

DriverStatus CPTERasterManager::CreateGlayCCGContext(std::uint32_t rows, CCGBitmapContext* bitmap, CCGLayer* layer,
    CCGContext* context) const
{
    DriverStatus status = bitmap->CreateGlay(m_width, rows, std::uint32_t(AlphaInfo::None), 8);
    return status == kDriverNoErr ? CreateLayerContext(rows, bitmap, layer, context) : status;
}

DriverStatus CPTERasterManager::CreateLayerContext(std::uint32_t rows, CCGBitmapContext* bitmap, CCGLayer* layer,
    CCGContext* context) const
{
    DriverStatus status = bitmap->SetShouldAntialias(0);
    if (status == kDriverNoErr)
        status = layer->Create(*bitmap, float(m_width), float(rows), nullptr);
    if (status == kDriverNoErr)
        status = layer->GetContext(context);
    if (status == kDriverNoErr)
        status = context->SetShouldAntialias(0);
    return status;
}

DriverStatus CPTERasterManager::DrawPDFPage(const CCGPDFPage& page, CCGContext& context) const
{
    // The page is drawn into a fresh recording, which holds nothing to clear; and a clear recorded
    // first would make every band's replay start with it, after which cairo no longer knows the band's
    // cleared layer to be clear and replays a form of the page through a copy of the band's size.
    return context.DrawImage(page);
}

DriverStatus CPTERasterManager::DrawLayerTwice(const CCGLayer& layer, CCGBitmapContext& bitmap, std::int32_t blendMode,
    const std::function<void()>& between) const
{
    DriverStatus status = layer.DrawLayer(bitmap, {0, 0});
    if (status != kDriverNoErr)
        return status;
    if (between)
        between();
    bitmap.SaveGState();
    status = bitmap.SetBlendMode(blendMode);
    if (status == kDriverNoErr)
        status = layer.DrawLayer(bitmap, {0, 0});
    bitmap.RestoreGState();
    return status;
}

DriverStatus CPTERasterManager::DrawPDFDataPerLayer(const CCGLayer& layer, CCGBitmapContext& bitmap) const
{
    bitmap.DrawWhiteBackground();
    return DrawLayerTwice(layer, bitmap, kBlendNormal, nullptr);
}

DriverStatus CPTERasterManager::DrawGlayPDFDataPerLayer(const CCGLayer& layer, CCGBitmapContext& bitmap) const
{
    bitmap.DrawBlackBackground();
    // Painted pixels become dark and bare paper white; the multiply pass then darkens what was painted
    // in white too, so white objects still differ from paper.
    return DrawLayerTwice(layer, bitmap, kBlendMultiply, [&] {
        std::uint8_t* bytes = bitmap.GetData();
        for (std::uint32_t i = 0, size = bitmap.GetSize(); i < size; ++i)
            bytes[i] = std::uint8_t(255 - bytes[i]);
    });
}

DriverStatus CPTERasterManager::PrepareGreyLayer(BandScratch& scratch, std::uint32_t rows) const
{
    if (scratch.greyLayer && scratch.greyRows == rows) {
        // The bitmap is filled afresh by each drawing; the layer starts transparent, as a new one would.
        scratch.greyLayer->Clear();
        return kDriverNoErr;
    }
    scratch.greyContext.reset();
    scratch.greyLayer.reset();
    scratch.greyBitmap.reset();
    scratch.greyRows = 0;
    auto bitmap = std::unique_ptr<CCGBitmapContext>(new (std::nothrow) CCGBitmapContext);
    auto layer = std::unique_ptr<CCGLayer>(new (std::nothrow) CCGLayer);
    auto context = std::unique_ptr<CCGContext>(new (std::nothrow) CCGContext);
    if (!bitmap || !layer || !context)
        return kDriverMemFullErr;
    DriverStatus status = CreateGlayCCGContext(rows, bitmap.get(), layer.get(), context.get());
    if (status != kDriverNoErr)
        return status;
    scratch.greyBitmap = std::move(bitmap);
    scratch.greyLayer = std::move(layer);
    scratch.greyContext = std::move(context);
    scratch.greyRows = rows;
    return kDriverNoErr;
}

DriverStatus CPTERasterManager::SetObjectMapWithLayer(std::uint32_t band, std::uint32_t rows, std::uint32_t bandHeight,
    float offset, const CCGLayer& source, BandScratch& scratch)
{
    DriverStatus status = PrepareGreyLayer(scratch, rows);
    if (status != kDriverNoErr)
        return status;
    CCGContext& context = *scratch.greyContext;
    context.SaveGState();
    status = source.DrawLayer(context, {0, offset});
    if (status == kDriverNoErr)
        status = DrawGlayPDFDataPerLayer(*scratch.greyLayer, *scratch.greyBitmap);
    if (status == kDriverNoErr)
        SetObjectMapInfoPerLayer(*scratch.greyBitmap, bandHeight * (band - 1));
    context.RestoreGState();
    return status;
}

void CPTERasterManager::SetObjectMapInfoPerLayer(const CCGBitmapContext& bitmap, std::uint32_t firstRow)
{
    const std::uint32_t width = m_width;
    const std::uint32_t rowBytes = bitmap.GetBytesPerRow();
    // Groups of four pixels; a narrower raster is scanned as one group of its own width.
    const std::uint32_t group = std::min<std::uint32_t>(4, width);
    const std::uint8_t* data = bitmap.GetData();
    for (std::uint32_t y = 0; y < bitmap.GetHeight() && firstRow + y < m_objectMap.size(); ++y) {
        const std::uint8_t* row = data + std::size_t(y) * rowBytes;
        SObjectInfo entry;
        entry.kind = SObjectInfo::kNoObject;
        entry.firstColumn = width;
        entry.lastColumn = 0;
        for (std::uint32_t x = 0; group > 0; x += 4) {
            const std::uint32_t start = std::min(x, width - group);
            const std::uint8_t* hit = std::find_if(row + start, row + start + group, [](std::uint8_t b) { return b != 0xFF; });
            if (hit != row + start + group) {
                entry.kind = SObjectInfo::kHasObject;
                entry.firstColumn = std::uint32_t(hit - row);
                break;
            }
            if (start + group >= width)
                break;
        }
        if (entry.kind == SObjectInfo::kHasObject) {
            for (std::int64_t x = std::int64_t(width) - group;; x -= 4) {
                const std::uint32_t start = std::uint32_t(std::max<std::int64_t>(x, 0));
                for (std::uint32_t i = group; i-- > 0;) {
                    if (row[start + i] != 0xFF) {
                        entry.lastColumn = start + i;
                        x = -1;
                        break;
                    }
                }
                if (x <= 0)
                    break;
            }
        }
        m_objectMap[firstRow + y] = entry;
    }
}

DriverStatus CPTERasterManager::GetObjectInfo(SZIDIRuzWriteRasterData* block, std::uint32_t row) const
{
    if (!block || !block->objectInfo || !m_objectMapOn || row >= m_objectMap.size())
        return kDriverNoErr;
    std::uint32_t kind = m_objectMap[row].kind;
    std::uint32_t last = m_objectMap[row].lastColumn;
    std::uint32_t first = block->rasterWidth;
    const std::size_t end = std::min<std::size_t>(m_objectMap.size(), std::size_t(row) + block->lineCount);
    for (std::size_t r = row; r < end; ++r) {
        const SObjectInfo& entry = m_objectMap[r];
        if (entry.kind != SObjectInfo::kHasObject)
            continue;
        first = std::min(first, entry.firstColumn);
        last = std::max(last, entry.lastColumn);
        kind = SObjectInfo::kHasObject;
    }
    block->objectInfo->kind = kind;
    block->objectInfo->firstColumn = first;
    block->objectInfo->lastColumn = last;
    return kDriverNoErr;
}

bool CPTERasterManager::IsReadyWriteRaster(std::uint32_t rows)
{
    const std::uint64_t bytes = std::uint64_t(m_width) * 4 * rows;
    while (!IsCancelled()) {
        const std::uint64_t seen = BufferChanges();
        bool full;
        {
            STThreadLocker lock(&m_thread);
            full = m_buffer.IsBufferFull(bytes);
        }
        if (!full)
            return true;
        AwaitBufferChange(seen, kWriterPoll);
    }
    return false;
}

DriverStatus CPTERasterManager::CopyToCurrentRasterizeBuffer(const CRaster& raster)
{
    if (raster.GetRowBytes() < m_width * 4)
        return kDriverParamErr;
    return AppendRows(raster.GetBuffer(), raster.GetRasterHeight(), raster.GetRowBytes());
}

DriverStatus CPTERasterManager::AppendRows(const std::uint8_t* rows, std::uint32_t count, std::uint32_t stride)
{
    if (count == 0 || !IsReadyWriteRaster(count))
        return kDriverParamErr;
    const std::uint32_t rowBytes = m_width * 4;
    if (stride < rowBytes || !rows)
        return kDriverParamErr;
    DriverStatus status = kDriverNoErr;
    {
        STThreadLocker lock(&m_thread);
        if (stride == rowBytes && !IsCancelled()) {
            status = m_buffer.Append(rows, std::int32_t(std::uint64_t(rowBytes) * count));
        } else {
            const std::uint8_t* source = rows;
            for (std::uint32_t y = 0; y < count && !IsCancelled() && status == kDriverNoErr; ++y, source += stride)
                status = m_buffer.Append(source, std::int32_t(rowBytes));
        }
    }
    SignalBufferChange();
    return status;
}

DriverStatus CPTERasterManager::LendRows(std::unique_ptr<BandLayerPool::Layer> layer, std::uint32_t count)
{
    if (count == 0 || !layer || !IsReadyWriteRaster(count)) {
        m_layers->GiveBack(std::move(layer));
        return kDriverParamErr;
    }
    const std::uint32_t bytes = m_width * 4 * count;
    const auto* rows = reinterpret_cast<const std::uint8_t*>(layer->layer.GetPixels().data);
    BandLayerPool::Layer* lent = layer.release();
    DriverStatus status = kDriverNoErr;
    bool taken = false;
    {
        STThreadLocker lock(&m_thread);
        if (!IsCancelled()) {
            status = m_buffer.Lend(rows, bytes, [pool = m_layers, lent] { pool->GiveBack(std::unique_ptr<BandLayerPool::Layer>(lent)); });
            taken = status == kDriverNoErr;
        }
    }
    if (!taken)
        m_layers->GiveBack(std::unique_ptr<BandLayerPool::Layer>(lent));
    SignalBufferChange();
    return status;
}

bool CPTERasterManager::IsReadyReadRaster(std::uint32_t rows)
{
    const std::uint64_t bytes = std::uint64_t(m_width) * 4 * rows;
    for (;;) {
        const std::uint64_t seen = BufferChanges();
        // The state is noted before the rows are counted: a thread that appends its last rows and ends
        // in between must not make a complete page look short.
        const bool running = m_thread.GetRunState() == XThread::kRunning;
        {
            STThreadLocker lock(&m_thread);
            if (m_buffer.HasRaster(bytes))
                return true;
        }
        if (IsCancelled() || !running)
            return false;
        m_readerWaits.store(true);
        m_layers->Wake();
        AwaitBufferChange(seen, kReaderPoll);
        m_readerWaits.store(false);
    }
}

DriverStatus CPTERasterManager::ReadRaster(std::uint32_t rows, CBuffer& out)
{
    m_processingRow = m_consumedRows;
    // More than the buffer ever holds would wait for ever against a producer waiting for room.
    const std::uint64_t bytes = std::uint64_t(m_width) * 4 * rows;
    if (bytes > kBufferLimit)
        return kDriverParamErr;
    if (!IsReadyReadRaster(rows))
        return kDriverParamErr;
    // A block of the same size from the chunk before is filled again rather than freed and allocated;
    // the read overwrites every byte of it.
    DriverStatus status = kDriverNoErr;
    if (out.GetSize() != bytes || !out.GetBuffer())
        status = out.Allocate(std::uint32_t(bytes), 0);
    if (status != kDriverNoErr)
        return status;
    {
        STThreadLocker lock(&m_thread);
        status = m_buffer.Read(std::uint32_t(bytes), out.GetBuffer());
    }
    SignalBufferChange();
    if (status == kDriverNoErr)
        m_consumedRows += rows;
    return status;
}

DriverStatus CPTERasterManager::SkipTopRaster(std::uint32_t rows)
{
    if (rows < 1)
        return kDriverNoErr;
    const std::uint64_t rowBytes = std::uint64_t(m_width) * 4;
    const std::uint64_t bandRows = rowBytes == 0 ? 0 : kBandLimit / rowBytes;
    const std::uint64_t chunk = bandRows == 0 ? 0 : bandRows * (kBufferLimit / (bandRows * rowBytes));
    if (chunk == 0)
        return kDriverParamErr;
    std::uint32_t remaining = rows;
    while (remaining > 0) {
        const std::uint32_t m = std::uint32_t(std::min<std::uint64_t>(chunk, remaining));
        if (!IsReadyReadRaster(m))
            return kDriverParamErr;
        DriverStatus status;
        {
            STThreadLocker lock(&m_thread);
            status = m_buffer.Discard(std::uint32_t(m * rowBytes));
        }
        SignalBufferChange();
        if (status != kDriverNoErr)
            return status;
        m_consumedRows += m;
        remaining -= m;
    }
    return kDriverNoErr;
}

DriverStatus CPTERasterManager::DeleteRestRasterBuffer()
{
    DriverStatus status = kDriverNoErr;
    {
        STThreadLocker lock(&m_thread);
        const std::uint32_t unread = m_buffer.GetUsableLength();
        if (unread > 0)
            status = m_buffer.Discard(unread);
    }
    SignalBufferChange();
    return status;
}

DriverStatus CPTERasterManager::SkipRestRaster()
{
    for (;;) {
        const std::uint64_t seen = BufferChanges();
        const bool running = m_thread.GetRunState() == XThread::kRunning;
        DriverStatus status = DeleteRestRasterBuffer();
        if (status != kDriverNoErr)
            return status;
        if (!running)
            return kDriverNoErr;
        // Our own discard counts as a change: wait for the next one.
        AwaitBufferChange(seen + 1, kReaderPoll);
    }
}
