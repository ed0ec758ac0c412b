// The printer-command stage.
#include "PrinterCommandStage.h"

#include <platform/core/File.h>
#include <platform/core/SystemRoot.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace printer_command {

namespace {

// Colour definition 1 takes cyan, magenta, yellow and black as input planes 0 to 3; the halftoning
// library names them by ink codes 1, 2, 3 and 0.
int inputOfInkCode(int code)
{
    switch (code) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 0: return 3;
    default: return -1;
    }
}

constexpr uint8_t kReset[] = {0x1B, '@'};
constexpr uint8_t kFormFeed[] = {0x0C};
constexpr uint32_t kMaxWidth = 1u << 17;
constexpr std::size_t kMaxPpd = 4u << 20;

// Pixels with a channel below the middle: what the trace counts as ink. A pixel is light where the
// top bit of its three colour bytes is set in each; the count runs on the main thread for every
// row, so four pixels go at a time where the target has SSE2.
unsigned long darkPixels(const SZIDIRuzWriteRasterData& chunk)
{
    unsigned long dark = 0;
    for (uint32_t y = 0; y < chunk.lineCount; ++y) {
        const uint8_t* row = chunk.rows + std::size_t(y) * chunk.rowBytes;
        uint32_t x = 0;
        unsigned long light = 0;
#ifdef __SSE2__
        const __m128i top = _mm_set1_epi32(0x80);
        __m128i lit = _mm_setzero_si128();
        for (; x + 4 <= chunk.rasterWidth; x += 4) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + std::size_t(x) * 4));
            const __m128i all = _mm_and_si128(_mm_and_si128(pixels, _mm_srli_epi32(pixels, 8)), _mm_srli_epi32(pixels, 16));
            lit = _mm_add_epi32(lit, _mm_srli_epi32(_mm_and_si128(all, top), 7));
        }
        alignas(16) uint32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), lit);
        light = static_cast<unsigned long>(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
#endif
        for (; x < chunk.rasterWidth; ++x) {
            const uint8_t* pixel = row + std::size_t(x) * 4;
            light += (pixel[0] & pixel[1] & pixel[2] & 0x80) >> 7;
        }
        dark += chunk.rasterWidth - light;
    }
    return dark;
}

// The page area: "$ZIDIRUZ_PAGE_AREA" = "raster top,raster bottom,halftone top,halftone bottom,lines per
// write,alignment"; by default both areas cover any page and 64 rows go per write.
void fillPageInfo(SZIDIRuzPageInfo* page, uint8_t* alignment)
{
    double rasterTop = 0, rasterBottom = 1e6, halftoneTop = 0, halftoneBottom = 1e6;
    unsigned lines = 64, align = 0;
    if (const char* area = std::getenv("ZIDIRUZ_PAGE_AREA"))
        std::sscanf(area, "%lf,%lf,%lf,%lf,%u,%u", &rasterTop, &rasterBottom, &halftoneTop, &halftoneBottom, &lines, &align);
    *page = {};
    page->rasterRect[0] = rasterTop;
    page->rasterRect[2] = rasterBottom;
    page->halftoneRect[0] = halftoneTop;
    page->halftoneRect[2] = halftoneBottom;
    page->rasterRect[3] = page->halftoneRect[3] = 1e6;
    page->linesPerWrite = lines;
    *alignment = uint8_t(align);
}

// Rows of the page as the filter rasterises it: the paper's height in points (the rectangle runs top,
// left, bottom, right) at the input resolution. The middleware grows the page should more rows come,
// and a short page ends at the flush.
int32_t expectedPageRows(const platform::Value& settings, int32_t fallback)
{
    const platform::Value paper = settings.get("OriginalPaperRect");
    const double resolution = settings.get("InputResolutionV").toReal(0);
    if (!paper.isArray() || paper.size() != 4 || resolution <= 0 || resolution > 9600)
        return fallback;
    const double rows = std::ceil((paper.at(2).toReal(0) - paper.at(0).toReal(0)) * resolution / 72.0);
    return rows >= 1 && rows <= (1 << 20) ? static_cast<int32_t>(rows) : fallback;
}

// ESC ( S: the job's paper, width and length in 1/360 inch from "OriginalPaperRect" (points, top, left,
// bottom, right), so the printer takes the sheet the job was laid out on; empty when the rectangle is
// missing or out of range.
std::vector<uint8_t> paperCommand(const platform::Value& settings)
{
    const platform::Value paper = settings.get("OriginalPaperRect");
    if (!paper.isArray() || paper.size() != 4)
        return {};
    const double width = std::round((paper.at(3).toReal(0) - paper.at(1).toReal(0)) * 5.0);
    const double length = std::round((paper.at(2).toReal(0) - paper.at(0).toReal(0)) * 5.0);
    if (!(width >= 1 && width <= 1e6 && length >= 1 && length <= 1e6))
        return {};
    std::vector<uint8_t> command = {0x1B, '(', 'S', 8, 0};
    for (const double side : {width, length})
        for (int shift = 0; shift < 32; shift += 8)
            command.push_back(uint8_t(uint32_t(side) >> shift));
    return command;
}

} // namespace

PrinterCommandStage::~PrinterCommandStage()
{
    if (m_inJob)
        terminateJob();
    endHalftone();
    if (m_trace)
        std::fclose(m_trace);
}

void PrinterCommandStage::trace(const std::string& line)
{
    if (!m_trace)
        return;
    std::fputs((line + "\n").c_str(), m_trace);
    std::fflush(m_trace);
}

int32_t PrinterCommandStage::fail(int32_t status, const std::string& reason)
{
    // A line CUPS keeps in the job's log; the filter reports the failure itself.
    std::fprintf(stderr, "DEBUG: printer-command: %s\n", reason.c_str());
    trace("ERROR " + reason);
    return status;
}

int32_t PrinterCommandStage::write(const uint8_t* bytes, uint32_t count)
{
    if (!m_io.IOWrite)
        return kStageParamErr;
    // A write that takes nothing and reports no error is tried a bounded number of times.
    for (int stalls = 0; count > 0;) {
        uint32_t length = count;
        const int32_t status = m_io.IOWrite(m_io.context, bytes, &length);
        if (status != 0)
            return status;
        length = std::min(length, count);
        if (length == 0 && ++stalls > 16)
            return kStageParamErr;
        bytes += length;
        count -= length;
    }
    return kStageNoErr;
}

int32_t PrinterCommandStage::flushCommand()
{
    if (m_command.empty())
        return kStageNoErr;
    const int32_t status = write(m_command.data(), uint32_t(m_command.size()));
    m_command.clear();
    if (status != 0 && m_ioError == 0)
        m_ioError = status;
    return status;
}

int32_t PrinterCommandStage::writeCommand(const uint8_t* bytes, uint32_t count)
{
    if (const int32_t status = flushCommand(); status != kStageNoErr)
        return status;
    return write(bytes, count);
}

int32_t PrinterCommandStage::emit(void* context, const FB_OUTPUT_REC* record)
{
    // Output records of this code carry the rows of the command before them.
    constexpr uint32_t kCommandData = 3;
    auto* stage = static_cast<PrinterCommandStage*>(context);
    if (!record || (record->count && !record->bytes))
        return kStageParamErr;
    int32_t status = kStageNoErr;
    if (record->code != kCommandData)
        status = stage->flushCommand();
    if (record->count)
        stage->m_command.insert(stage->m_command.end(), record->bytes, record->bytes + record->count);
    return status;
}

int PrinterCommandStage::modifyTone(void* context, void* request, int, uint32_t** results)
{
    auto* tone = static_cast<ToneRecord*>(context);
    // The request record begins with the ink count, given on the first call only.
    const int32_t inks = request ? *static_cast<const int32_t*>(request) : 0;
    if (!tone || !results)
        return 1;
    if (inks > 0)
        tone->inks = std::min(inks, 10);
    if (tone->density == 100) {
        results[0] = nullptr;
        return 0;
    }
    for (int k = 0; k < tone->inks; ++k)
        results[k] = tone->curve;
    return 0;
}

int32_t PrinterCommandStage::loadModel(const platform::Value& printSettings)
{
    const char* ppdPath = std::getenv("PPD");
    if (!ppdPath || !*ppdPath)
        return fail(kStageNotFoundErr, "no PPD names the model");
    auto ppd = platform::File::read(ppdPath, kMaxPpd);
    if (!ppd)
        return fail(kStageNotFoundErr, "cannot read the PPD: " + ppd.error().describe());
    const std::string base = ppdAttribute(*ppd, "NVIJDriverBasePath");
    const std::string machine = ppdAttribute(*ppd, "NVIJMachineBundleName");
    const auto driverFolder = platform::SystemRoot::tryResolve(base);
    if (base.empty() || base.front() != '/' || machine.empty() || machine.find('/') != std::string::npos
        || machine.front() == '.' || !driverFolder)
        return fail(kStageNotFoundErr, "the PPD names no driver folder and machine bundle");
    auto model = readModelResources(modelFolder(*driverFolder, machine), printSettings.get("PrintQuality"));
    if (!model)
        return fail(kStageNotFoundErr, model.error().describe());
    if (model->mode.colorDefinition != 1)
        return fail(kStageParamErr, "only colour definition 1 (cyan, magenta, yellow, black) is built");
    m_model = std::move(*model);
    if (!m_bound) {
        auto libraries = StageLibraries::bind(*driverFolder / "Libraries");
        if (!libraries)
            return fail(kStageNotFoundErr, libraries.error().describe());
        m_libraries = *libraries;
        m_bound = true;
    }
    m_pageLength = expectedPageRows(printSettings, 20 * m_model.mode.resolutionY);
    return kStageNoErr;
}

int32_t PrinterCommandStage::initializeJob(SZIDIRuzInitializeJob& job)
{
    if (job.header.size != sizeof(SZIDIRuzInitializeJob) || job.header.version != kZIDIRuzVersion1 || !job.ioProcs.IOWrite
        || job.pixelFormat != kZIDIRuzPixelFormatRGBA || job.bytesPerPixel != 4 || m_inJob)
        return kStageParamErr;
    // The BRS bytes are handed over with the job; this stage has no use for them.
    std::free(job.brsData);
    job.brsData = nullptr;
    m_io = job.ioProcs;
    if (!m_trace) {
        if (const char* path = std::getenv("ZIDIRUZ_TRACE"); path && *path)
            m_trace = std::fopen(path, "a");
    }
    const platform::Value settings = platform::Value::retained(
        const_cast<platform::Object*>(static_cast<const platform::Object*>(job.printSettings)));
    if (int32_t status = loadModel(settings); status != kStageNoErr)
        return status;
    m_inJob = true;
    m_cancelSeen = false;
    m_page = 0;
    trace("JOB");
    int32_t status = writeCommand(kReset, sizeof kReset);
    if (const std::vector<uint8_t> paper = paperCommand(settings); status == kStageNoErr && !paper.empty())
        status = writeCommand(paper.data(), uint32_t(paper.size()));
    return status;
}

int32_t PrinterCommandStage::startPage(SZIDIRuzStartPage& start)
{
    if (start.header.size != sizeof(SZIDIRuzStartPage) || !start.pageInfo || !m_inJob)
        return kStageParamErr;
    if (m_pageOpen)
        dropPage();
    fillPageInfo(start.pageInfo, &start.lineOffsetAlignment);
    ++m_page;
    m_rows = 0;
    m_ink = 0;
    m_pending = 0;
    m_ioError = 0;
    m_pageOpen = true;
    trace("PAGE " + std::to_string(m_page));
    return kStageNoErr;
}

void PrinterCommandStage::endHalftone()
{
    m_team.reset();
}

unsigned PrinterCommandStage::halftoneHandles() const
{
    // Error diffusion, and the monochrome-photo path with its own noise, stay on one handle.
    if (m_model.mode.method != 3 || m_model.mode.colorMode == 7)
        return 1;
    unsigned handles = std::min(std::max(std::thread::hardware_concurrency(), 1u), kMostHalftoneHandles);
    if (const char* asked = std::getenv("ZIDIRUZ_HALFTONE_HANDLES"); asked && *asked)
        handles = unsigned(std::clamp(std::atoi(asked), 1, int(kMostHalftoneHandles)));
    return handles;
}

PrinterCommandStage::HalftoneRecords::HalftoneRecords(const PrintMode& mode, uint32_t width, ToneRecord* tone)
{
    cmm.colorMode = mode.colorMode;
    cmm.searchA = mode.searchA;
    ht.method = mode.method;
    ht.inputKind = 1;
    ht.inkSetCode = mode.inkSet;
    ht.resolutionX = mode.resolutionX;
    ht.resolutionY = mode.resolutionY;
    ht.dotMode = mode.dotMode;
    ht.lineCapacity = width;
    info.cmm1 = &cmm;
    info.ht = &ht;
    info.brs.callback = reinterpret_cast<void*>(&PrinterCommandStage::modifyTone);
    info.brs.context = tone;
}

HalftoneHandle* PrinterCommandStage::openHalftone(uint32_t width, ToneRecord& tone, int32_t* status)
{
    tone = {m_model.mode.density, m_toneCurve.data(), 0};
    HalftoneRecords records(m_model.mode, width, &tone);
    records.info.resources = m_model.halftoneResources.object();
    HalftoneHandle* handle = nullptr;
    *status = m_libraries.halftone.VemtInit(&handle, 1, &records.info);
    return *status == 0 ? handle : nullptr;
}

int32_t PrinterCommandStage::openPage(uint32_t width)
{
    const PrintMode& mode = m_model.mode;
    m_stride = (std::size_t(width) * mode.dotMode + 7) / 8;
    if (!m_team || m_team->width() != width) {
        endHalftone();
        m_toneCurve.resize(256);
        for (uint32_t level = 0; level < 256; ++level)
            m_toneCurve[level] = level * 16 * mode.density / 100;
        HalftoneRecords records(mode, width, nullptr);
        records.info.resources = m_model.halftoneResources.object();
        uint8_t order[8] = {};
        m_inks = m_libraries.halftone.HalftoneOutColorOrder(order, 8, 1, &records.info);
        bool mapped = m_inks > 0 && m_inks <= 4;
        int taken = 0;
        for (int k = 0; mapped && k < m_inks; ++k) {
            m_inputOfInk[k] = inputOfInkCode(order[k]);
            mapped = m_inputOfInk[k] >= 0 && !(taken & (1 << m_inputOfInk[k]));
            taken |= mapped ? 1 << m_inputOfInk[k] : 0;
        }
        int32_t status = 0;
        m_team = HalftoneTeam::create(m_libraries.halftone, halftoneHandles(), width, m_stride, mapped ? m_inks : 1,
            [&](ToneRecord& tone, int32_t* failure) { return openHalftone(width, tone, failure); },
            [this](uint32_t raster, const uint8_t* planes) { return writeRaster(raster, planes); }, &status);
        if (!m_team)
            return fail(kStageLibraryErr, "the halftoning library refused the print mode: " + std::to_string(status));
        if (!mapped) {
            endHalftone();
            return fail(kStageParamErr, "the print mode's inks are not the middleware's planes");
        }
    }
    m_width = width;
    m_carried.assign(std::size_t(width) * 4, 0);
    m_host = {this, m_model.middlewareResources.object(), &PrinterCommandStage::emit, 0, 0};
    if (!m_libraries.middleware.FbInit2(&m_fb, mode.colorDefinition, uint16_t(mode.resolutionX), uint16_t(mode.resolutionY),
            mode.paperType, mode.initFlags, 0, uint32_t(m_stride), m_pageLength, &m_host, nullptr)) {
        m_fb = nullptr;
        return fail(kStageLibraryErr, "the middleware refused the print mode");
    }
    return kStageNoErr;
}

int32_t PrinterCommandStage::writeRaster(uint32_t raster, const uint8_t* planes)
{
    // The page goes with the next message.
    if (m_cancelled.load())
        return kStageNoErr;
    INPUT_RASTER_2 block{};
    block.dataBytes = uint32_t(m_stride);
    block.firstRaster = raster;
    block.rasterCount = 1;
    for (int k = 0; k < m_inks; ++k)
        block.planes[m_inputOfInk[k]] = planes + std::size_t(k) * m_stride;
    const FB_WRITE_REC record{1, 0, &block};
    if (m_libraries.middleware.FbWrite2(m_fb, &record, 0, 1, 0))
        return kStageNoErr;
    m_refusedRaster = raster;
    return m_ioError ? m_ioError : kStageLibraryErr;
}

int32_t PrinterCommandStage::writeHalftoned(std::size_t inFlight)
{
    while (m_team && m_team->pending() > inFlight) {
        const HalftoneTeam::Outcome outcome = m_team->finish();
        if (outcome.written == 0 && outcome.halftoned == 0)
            continue;
        // A failure ends the page's writing: the filter gets the writer back with the error.
        m_team->discard();
        if (outcome.written != 0)
            return m_ioError ? m_ioError : fail(kStageLibraryErr, "the middleware refused raster " + std::to_string(m_refusedRaster));
        return fail(kStageLibraryErr, "halftoning failed with " + std::to_string(outcome.halftoned));
    }
    return kStageNoErr;
}

void PrinterCommandStage::dropPage()
{
    // Passes already sent stay on the sheet, which goes out; buffered ones are dropped, and so are the
    // rows still being halftoned.
    if (m_team)
        m_team->discard();
    if (m_fb) {
        m_libraries.middleware.FbEnd(m_fb);
        m_fb = nullptr;
        writeCommand(kFormFeed, sizeof kFormFeed);
    }
    m_pending = 0;
    m_pageOpen = false;
}

int32_t PrinterCommandStage::writeRows(const SZIDIRuzWriteRasterData& chunk)
{
    if (chunk.header.size != sizeof(SZIDIRuzWriteRasterData) || !chunk.rows || chunk.rasterWidth == 0
        || chunk.rasterWidth > kMaxWidth || chunk.rowBytes < uint64_t(chunk.rasterWidth) * 4
        || uint64_t(chunk.rowBytes) * chunk.lineCount > chunk.byteSize || !m_inJob)
        return kStageParamErr;
    // Only the trace reads the count, and it takes a pass over every row.
    if (m_trace)
        m_ink += darkPixels(chunk);
    m_rows += chunk.lineCount;
    if (m_cancelled.load()) {
        if (!m_cancelSeen)
            trace("CANCEL");
        m_cancelSeen = true;
        dropPage();
        return kStageNoErr;
    }
    if (!m_pageOpen)
        return kStageParamErr;
    if (!m_fb) {
        if (int32_t status = openPage(chunk.rasterWidth); status != kStageNoErr)
            return status;
        m_nextRaster = 0;
    } else if (chunk.rasterWidth != m_width) {
        return kStageParamErr;
    }
    // The middleware takes rasters in page order only.
    if (chunk.startLine < m_nextRaster || uint64_t(chunk.startLine) + chunk.lineCount > (1u << 24))
        return fail(kStageParamErr, "rows from " + std::to_string(chunk.startLine) + " go back above row " + std::to_string(m_nextRaster));
    m_nextRaster = chunk.startLine + chunk.lineCount;
    // A band is two adjacent lines; a gap (rows the filter left out as blank) ends it early. A line
    // without its partner waits for the next chunk.
    m_pairs.clear();
    HalftoneTeam::Pair pair{m_bandLine, m_pending, {m_carried.data(), m_carried.data()}};
    for (uint32_t y = 0; y < chunk.lineCount; ++y) {
        const uint32_t raster = chunk.startLine + y;
        if (pair.lines == 1 && raster != pair.line + 1) {
            m_pairs.push_back(pair);
            pair.lines = 0;
        }
        if (pair.lines == 0)
            pair.line = raster;
        pair.rows[pair.lines] = chunk.rows + std::size_t(y) * chunk.rowBytes;
        if (++pair.lines == 2) {
            m_pairs.push_back(pair);
            pair.lines = 0;
        }
    }
    m_team->submit(m_pairs);
    if (pair.lines == 1 && pair.rows[0] != m_carried.data())
        std::memcpy(m_carried.data(), pair.rows[0], std::size_t(m_width) * 4);
    m_bandLine = pair.line;
    m_pending = pair.lines;
    // This chunk is halftoned and the one before written while the filter reads the next one.
    return writeHalftoned(kChunksInFlight);
}

int32_t PrinterCommandStage::endPage()
{
    if (!m_inJob)
        return kStageParamErr;
    const std::string line = "ENDPAGE " + std::to_string(m_page) + " rows=" + std::to_string(m_rows) + " ink="
        + std::to_string(m_ink);
    if (m_cancelled.load()) {
        if (!m_cancelSeen)
            trace("CANCEL");
        m_cancelSeen = true;
        dropPage();
        trace(line);
        return kStageNoErr;
    }
    int32_t status = kStageNoErr;
    if (m_fb && m_pending) {
        m_pairs.assign(1, {m_bandLine, m_pending, {m_carried.data(), m_carried.data()}});
        m_team->submit(m_pairs);
    }
    if (m_fb) {
        status = writeHalftoned(0);
        // The flush prints the remaining passes and ejects the sheet.
        if (status == kStageNoErr && !m_libraries.middleware.FbWrite2(m_fb, nullptr, 1, 1, 0))
            status = m_ioError ? m_ioError : fail(kStageLibraryErr, "the middleware could not finish the page");
        m_libraries.middleware.FbEnd(m_fb);
        m_fb = nullptr;
        if (const int32_t flushed = flushCommand(); status == kStageNoErr)
            status = flushed;
    } else if (m_pageOpen) {
        // A page without rows is a blank sheet.
        status = writeCommand(kFormFeed, sizeof kFormFeed);
    }
    if (m_team)
        m_team->pageEnd();
    m_pageOpen = false;
    m_pending = 0;
    trace(line);
    return status;
}

int32_t PrinterCommandStage::terminateJob()
{
    if (!m_inJob)
        return kStageNoErr;
    if (m_pageOpen) {
        if (m_cancelled.load() && !m_cancelSeen) {
            trace("CANCEL");
            m_cancelSeen = true;
        }
        dropPage();
    }
    m_inJob = false;
    const int32_t status = writeCommand(kReset, sizeof kReset);
    trace("ENDJOB");
    return status;
}

} // namespace printer_command
