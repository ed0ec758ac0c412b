// The job and page messages to the printer-command library, and the page's rows in chunks.
#include <driver/filter/raster/CPTEZIDIRuz.h>

#include <driver/filter/pipeline/CPTECancelManager.h>
#include <driver/filter/pipeline/CPTEDataManager.h>
#include <driver/filter/device/CPTEIOManager.h>
#include <driver/filter/raster/CPTERasterManager.h>
#include <driver/filter/raster/SZIDIRuzWriteRasterData.h>

#include <driver/utility/CBuffer.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {
constexpr std::uint32_t kColorSpaceRGBA = 2;
constexpr std::uint32_t kColorOrderChunked = 0;

// Goes at the front of each message block: the block's own size, its layout version and the
// library handle.
SZIDIRuzHeader HeaderOf(std::uint32_t size, std::uint32_t version, void* handle) { return {size, version, handle}; }

// Rounded half away from zero, as a signed integer.
long long RoundSigned(double value) { return std::llround(value); }

// Cuts the fraction instead of rounding, so 99.6 gives 99; negative values and NaN give 0.
std::uint32_t NonNegative(double value) { return value > 0 ? std::uint32_t(value) : 0; }
} // namespace

CPTEZIDIRuz::~CPTEZIDIRuz()
{
    // The handle is set only after a successful initialize message, so an object that never got
    // that far sends no terminate message.
    if (m_handle)
        TerminateZIDIRuz();
}

DriverStatus CPTEZIDIRuz::SendSimpleMessage(std::uint32_t message)
{
    SZIDIRuzSimple block{HeaderOf(sizeof block, kZIDIRuzVersion, m_handle), 0};
    return m_framework.SendMessageToZIDIRuz(message, &block, nullptr);
}

DriverStatus CPTEZIDIRuz::OnInitialize(CPTEDataManager* dataManager, CPTEIOManager* ioManager, CPTECancelManager* cancelManager)
{
    m_dataManager = dataManager;
    m_ioManager = ioManager;
    m_cancelManager = cancelManager;
    DriverStatus status = m_framework.OnInitialize(dataManager);
    return status == kDriverNoErr ? InitializeZIDIRuz() : status;
}

DriverStatus CPTEZIDIRuz::InitializeZIDIRuz()
{
    // The handle goes out null and is read back from the same header once the message has
    // succeeded. Later messages carry it, so this one must come first.
    SZIDIRuzSimple block{HeaderOf(sizeof block, kZIDIRuzVersion, nullptr), 0};
    DriverStatus status = m_framework.SendMessageToZIDIRuz(kZIDIRuzInitialize, &block, nullptr);
    if (status == kDriverNoErr)
        m_handle = block.header.handle;
    return status;
}

// The result of the message is ignored, and the handle is cleared either way so that the
// destructor does not send a second terminate.
DriverStatus CPTEZIDIRuz::TerminateZIDIRuz()
{
    SendSimpleMessage(kZIDIRuzTerminate);
    m_handle = nullptr;
    return kDriverNoErr;
}

DriverStatus CPTEZIDIRuz::SetRasterFormat(SZIDIRuzInitializeJob* block) const
{
    const CCUPSPageHeader2* header = m_dataManager->GetCUPSPageHeader2();
    if (header->cupsColorSpace != kColorSpaceRGBA || header->cupsColorOrder != kColorOrderChunked || header->cupsBitsPerColor == 0)
        return kDriverParamErr;
    // Scales the pixel size to 8 bits per colour: 64 bits per pixel at 16 per colour gives 64 * 8
    // / 16 = 32, hence 4 bytes. The zero check above protects this division.
    block->bitsPerPixel = header->cupsBitsPerPixel * 8 / header->cupsBitsPerColor;
    block->bytesPerPixel = block->bitsPerPixel / 8;
    block->pixelFormat = kZIDIRuzPixelFormatRGBA;
    return kDriverNoErr;
}

DriverStatus CPTEZIDIRuz::InitializeJob()
{
    if (!m_dataManager || !m_ioManager)
        return kDriverMemFullErr;
    SZIDIRuzInitializeJob block{};
    block.header = HeaderOf(sizeof block, kZIDIRuzVersion1, m_handle);
    // The library takes the BRS bytes over; who frees them is its business.
    CBuffer* brs = m_dataManager->GetBRSData();
    // The size is read while the buffer still holds the bytes, before Detach gives them up.
    block.brsSize = brs->GetSize();
    block.brsData = brs->Detach();
    // Only a two-way connection is asked for its status, and a failed query ends the job start
    // before any message goes out. Otherwise statusReply keeps its zero-initialised value.
    if (m_ioManager->IsBiDConnection()) {
        DriverStatus status = m_ioManager->Status(m_statusReply, true);
        if (status != kDriverNoErr)
            return status;
        block.statusReply = m_statusReply;
    }
    block.printSettings = m_dataManager->GetPrintSettingRef()->GetTypeRef();
    DriverStatus status = m_ioManager->GetIOProcs(&block.ioProcs);
    if (status == kDriverNoErr)
        status = SetRasterFormat(&block);
    return status == kDriverNoErr ? m_framework.SendMessageToZIDIRuz(kZIDIRuzInitializeJob, &block, nullptr) : status;
}

DriverStatus CPTEZIDIRuz::StartPage()
{
    auto block = std::unique_ptr<SZIDIRuzStartPage>(new (std::nothrow) SZIDIRuzStartPage{});
    if (!block)
        return kDriverMemFullErr;
    block->header = HeaderOf(sizeof *block, kZIDIRuzVersion1, m_handle);
    // The block carries the address of m_pageInfo, not a copy; WriteRasterData later plans its
    // rows from that same member.
    block->pageInfo = &m_pageInfo;
    DriverStatus status = m_framework.SendMessageToZIDIRuz(kZIDIRuzStartPage, block.get(), nullptr);
    // The alignment flag is read from the block after the message and kept in the data manager,
    // where WriteRasterData picks it up. StartPage therefore has to run before the rows are
    // written.
    if (status == kDriverNoErr && m_dataManager)
        m_dataManager->SetIsInputLineOffsetAlignment(block->lineOffsetAlignment);
    return status;
}

// Compares the two top edges; at most one result is non-zero. Halftone top 12.5 with raster top 0
// gives skip 13, rows to drop from the raster. Halftone top 0 with raster top 10 gives offset 10,
// lines of the halftone area above the first raster row.
void CPTEZIDIRuz::GetRasterTopPosition(const SZIDIRuzPageInfo& page, std::uint32_t* skip, std::uint32_t* offset)
{
    const long long d = RoundSigned(page.halftoneRect[0] - page.rasterRect[0]);
    *skip = d > 0 ? std::uint32_t(d) : 0;
    *offset = d < 0 ? std::uint32_t(-d) : 0;
}

// The overlap is the lower top edge to the higher bottom edge, rounded, and 0 when the areas do
// not meet. The halftone height is truncated instead, so the two can differ by a row even for
// equal areas; the write loop clips for that.
void CPTEZIDIRuz::GetHalftoneAreaHeight(const SZIDIRuzPageInfo& page, std::uint32_t* overlap, std::uint32_t* halftoneHeight)
{
    const double shared = std::min(page.rasterRect[2], page.halftoneRect[2]) - std::max(page.rasterRect[0], page.halftoneRect[0]);
    const long long rounded = RoundSigned(shared);
    *overlap = rounded > 0 ? std::uint32_t(rounded) : 0;
    *halftoneHeight = NonNegative(page.halftoneRect[2] - page.halftoneRect[0]);
}

// Works out where sending starts and how many rows go out. With raster 10 to 110, halftone 0 to
// 100, 100 page rows and 4 lines per write, offset is 10 and overlap 90. Aligned, start is 8 and
// 92 rows are sent; unaligned, start is 10 and 90 rows are sent.
CPTEZIDIRuz::RowPlan CPTEZIDIRuz::PlanRows(const SZIDIRuzPageInfo& page, std::uint32_t pageRows, bool alignToLinesPerWrite)
{
    RowPlan plan;
    std::uint32_t offset = 0, overlap = 0;
    GetRasterTopPosition(page, &plan.skip, &offset);
    GetHalftoneAreaHeight(page, &overlap, &plan.halftoneHeight);
    const std::uint32_t lines = page.linesPerWrite;
    std::uint32_t remaining = pageRows > plan.skip ? pageRows - plan.skip : 0;
    std::uint64_t rows = std::uint64_t(overlap) + offset;
    // Alignment rounds the start down to a whole number of writes; zero lines per write falls back
    // to the plain offset.
    if (offset > 0)
        plan.start = alignToLinesPerWrite && lines > 0 ? lines * (offset / lines) : offset;
    // Cannot wrap below zero, because start is never larger than the offset already added to rows.
    rows -= plan.start;
    plan.rowsToSend = std::uint32_t(std::min<std::uint64_t>(rows, remaining));
    return plan;
}

DriverStatus CPTEZIDIRuz::WriteRasterData(CPTERasterManager* rasterManager)
{
    if (!rasterManager || !m_dataManager)
        return kDriverMemFullErr;
    auto block = std::unique_ptr<SZIDIRuzWriteRasterData>(new (std::nothrow) SZIDIRuzWriteRasterData{});
    if (!block) {
        rasterManager->CancelJob();
        return kDriverMemFullErr;
    }
    block->header = HeaderOf(sizeof *block, kZIDIRuzVersion, m_handle);
    const RowPlan plan = PlanRows(m_pageInfo, m_dataManager->GetCUPSPageHeader2()->cupsHeight, m_dataManager->IsInputLineOffsetAlignment());
    // Without a cancel manager the page counts as never aborted.
    auto aborted = [this] { return m_cancelManager && m_cancelManager->IsAbort()->load() != 0; };

    DriverStatus status = kDriverNoErr;
    if (plan.skip > 0)
        status = rasterManager->SkipTopRaster(plan.skip);
    std::uint32_t start = plan.start, rowsToSend = plan.rowsToSend, chunk = m_pageInfo.linesPerWrite;
    // One block for the page's chunks: the reader fills it again while its size stays.
    CBuffer rows;
    while (status == kDriverNoErr && !aborted() && rowsToSend > 0) {
        chunk = std::min(chunk, rowsToSend);
        // Keeps a chunk from running past the halftone area. With height 99, 100 rows and 40 lines
        // per write, the chunks are 40, 40 and 19; the next one starts at 99, becomes 0 and ends
        // the loop with one row unsent.
        if (std::uint64_t(start) + chunk > plan.halftoneHeight && start <= plan.halftoneHeight)
            chunk = plan.halftoneHeight - start;
        if (chunk == 0)
            break;
        if (aborted())
            break;
        status = rasterManager->ReadRaster(chunk, rows);
        if (status != kDriverNoErr) {
            // A read that fails during an abort is treated as a normal end, so the code below goes
            // on to SkipRestRaster instead of straight to CancelJob.
            if (aborted())
                status = kDriverNoErr;
            break;
        }
        // A new record for each chunk, so the object kind of the previous chunk cannot decide
        // whether this one is sent.
        SObjectInfo record;
        block->rows = rows.GetBuffer();
        block->byteSize = rows.GetSize();
        block->lineCount = chunk;
        block->rasterWidth = rasterManager->GetRasterWidth();
        block->rowBytes = rasterManager->GetRasterRowBytes();
        block->startLine = start;
        block->objectInfo = &record;
        rasterManager->GetObjectInfo(block.get(), rasterManager->GetProcessingLineCount());
        // Chunks without any object are counted but never sent.
        if (record.kind != SObjectInfo::kNoObject)
            status = m_framework.SendMessageToZIDIRuz(kZIDIRuzWriteRasterData, block.get(), nullptr);
        // Advances for unsent chunks too, which keeps startLine right for the chunks after a gap.
        start += chunk;
        rowsToSend -= chunk;
    }
    // Also reached after an abort or a clipped last chunk, when rows may be left over. A failure
    // here cancels the job just like one in the loop.
    if (status == kDriverNoErr)
        status = rasterManager->SkipRestRaster();
    if (status != kDriverNoErr)
        rasterManager->CancelJob();
    return status;
}

DriverStatus CPTEZIDIRuz::EndPage() { return SendSimpleMessage(kZIDIRuzEndPage); }

DriverStatus CPTEZIDIRuz::TerminateJob()
{
    // The status is dropped and success reported, unlike EndPage and CancelJob, which pass theirs
    // on.
    SendSimpleMessage(kZIDIRuzTerminateJob);
    return kDriverNoErr;
}

DriverStatus CPTEZIDIRuz::CancelJob() { return SendSimpleMessage(kZIDIRuzCancelJob); }
