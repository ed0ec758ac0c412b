// The job and page messages to the printer-command library, and the page's rows in chunks.
#include <driver/filter/pipeline/CPTEZIDIRuz.h>

#include <driver/filter/pipeline/CPTECancelManager.h>
#include <driver/filter/pipeline/CPTEDataManager.h>
#include <driver/filter/pipeline/CPTEIOManager.h>
#include <driver/filter/pipeline/UBundleBinder.h>
#include <driver/filter/raster/CPTERasterManager.h>

#include <printer-command/ZIDIRuzMessages.h>

#include <driver/utility/CBuffer.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/CPPDAttribute.h>

namespace {
// Talks to the printer-command library through a single entry point, to which job and page events
// go as numbered messages. Each message block starts with a header that carries its size, the
// version and the library's handle. OnInitialize binds the framework, looks up the entry and
// receives the handle that later messages send back. The library returns its output through
// IOWrite, which passes it to the IO manager. The print loop sends StartPage, the raster rows and
// EndPage for a page, between InitializeJob and TerminateJob.
constexpr const char* kBundleIdentifier = "com.norvo.print.framework.ZIDIRuz";
// Rows handed over per message.
constexpr std::uint32_t kChunkRows = 64;

std::int32_t IOWrite(void* context, const void* bytes, std::uint32_t* length)
{
    return context ? static_cast<CPTEIOManager*>(context)->Write(bytes, length) : kDriverMemFullErr;
}

SZIDIRuzHeader HeaderOf(std::uint32_t size, std::uint64_t handle)
{
    return {size, kZIDIRuzVersion, reinterpret_cast<void*>(handle)};
}
} // namespace

CPTEZIDIRuz::~CPTEZIDIRuz()
{
    // The handle is set only after a successful start, so an object that never got that far sends
    // nothing.
    if (m_handle)
        SendHeaderMessage(kZIDIRuzTerminate);
}

DriverStatus CPTEZIDIRuz::SendMessage(std::uint32_t message, void* block)
{
    return m_entry ? m_entry(message, block, nullptr) : kDriverMemFullErr;
}

DriverStatus CPTEZIDIRuz::SendHeaderMessage(std::uint32_t message)
{
    // These messages have no data of their own, so the header is the whole block and its size the
    // message size.
    SZIDIRuzHeader block = HeaderOf(sizeof block, m_handle);
    return SendMessage(message, &block);
}

DriverStatus CPTEZIDIRuz::OnInitialize(CPTEDataManager* dataManager, CPTEIOManager* ioManager, CPTECancelManager* cancelManager)
{
    m_dataManager = dataManager;
    m_ioManager = ioManager;
    m_cancelManager = cancelManager;
    CCFString base;
    CPPDAttribute attribute;
    std::string folder;
    // Without the attribute the folder stays empty, and binding has only the identifier to go by.
    if (dataManager->GetPPDFile().FindAttribute("NVIJDriverBasePath", nullptr, &attribute) && attribute.GetValue(&base) == kDriverNoErr)
        folder = base.GetUTF8() + "/Libraries/ZIDIRuz.framework";
    DriverStatus status = UBundleBinder::Bind(&m_framework, kBundleIdentifier, folder);
    if (status != kDriverNoErr)
        return status;
    void* entry = nullptr;
    status = m_framework.GetFunction("SendMessageToZIDIRuz", &entry);
    if (status != kDriverNoErr)
        return status;
    m_entry = reinterpret_cast<SendMessageToZIDIRuzProc>(entry);
    // There is no handle yet, so 0 goes in and the library's own is read from the same header
    // afterwards. ioManager becomes the context of IOWrite and has to live as long as the library
    // may write.
    SZIDIRuzInitialize block{HeaderOf(sizeof(SZIDIRuzInitialize), 0), ioManager, IOWrite};
    status = SendMessage(kZIDIRuzInitialize, &block);
    if (status == kDriverNoErr)
        m_handle = reinterpret_cast<std::uint64_t>(block.header.handle);
    return status;
}

DriverStatus CPTEZIDIRuz::InitializeJob() { return SendHeaderMessage(kZIDIRuzInitializeJob); }

DriverStatus CPTEZIDIRuz::StartPage() { return SendHeaderMessage(kZIDIRuzStartPage); }

DriverStatus CPTEZIDIRuz::WriteRasterData(CPTERasterManager* rasterManager)
{
    const std::uint32_t height = rasterManager->GetRasterHeight();
    DriverStatus status = kDriverNoErr;
    for (std::uint32_t row = 0; row < height && status == kDriverNoErr;) {
        // A cancel leaves the status at kDriverNoErr, so the caller has to look at the flag to
        // tell a cut page from a whole one.
        if (m_cancelManager && m_cancelManager->IsAbort()->load())
            break;
        // A page of 150 rows goes out as 64, 64 and 22, with row at 0, 64 and 128.
        std::uint32_t rows = std::min(kChunkRows, height - row);
        CBuffer chunk;
        status = rasterManager->ReadRaster(rows, chunk);
        if (status != kDriverNoErr)
            break;
        // The block only points to the rows, and the buffer ends with this round, so the library
        // must be done with them when the message returns.
        SZIDIRuzRasterChunk block{HeaderOf(sizeof block, m_handle), chunk.GetBuffer(), chunk.GetSize(), rows,
            rasterManager->GetRasterWidth(), rasterManager->GetRasterRowBytes(), row, 0};
        status = SendMessage(kZIDIRuzWriteRasterData, &block);
        row += rows;
    }
    // Runs after a full, a cancelled and a failed page alike, so that unread rows are passed over
    // before the next page. An error from the loop takes precedence over one from here.
    DriverStatus rest = rasterManager->SkipRestRaster();
    return status != kDriverNoErr ? status : rest;
}

DriverStatus CPTEZIDIRuz::EndPage() { return SendHeaderMessage(kZIDIRuzEndPage); }

DriverStatus CPTEZIDIRuz::TerminateJob() { return SendHeaderMessage(kZIDIRuzTerminateJob); }

DriverStatus CPTEZIDIRuz::CancelJob() { return SendHeaderMessage(kZIDIRuzCancelJob); }
