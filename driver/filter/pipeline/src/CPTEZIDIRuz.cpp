// The job and page messages to the printer-command library, and the page's rows in chunks.
#include <driver/filter/pipeline/CPTEZIDIRuz.h>

#include <driver/filter/pipeline/CPTECancelManager.h>
#include <driver/filter/pipeline/CPTEDataManager.h>
#include <driver/filter/pipeline/CPTEIOManager.h>
#include <driver/filter/raster/CPTERasterManager.h>

#include <printer-command/ZIDIRuzMessages.h>

#include <driver/utility/CBuffer.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/CPPDAttribute.h>

namespace {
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
    if (m_handle) {
        SZIDIRuzHeader block = HeaderOf(sizeof(SZIDIRuzHeader), m_handle);
        SendMessage(kZIDIRuzTerminate, &block);
    }
}

DriverStatus CPTEZIDIRuz::SendMessage(std::uint32_t message, void* block)
{
    return m_entry ? m_entry(message, block, nullptr) : kDriverMemFullErr;
}

DriverStatus CPTEZIDIRuz::OnInitialize(CPTEDataManager* dataManager, CPTEIOManager* ioManager, CPTECancelManager* cancelManager)
{
    m_dataManager = dataManager;
    m_ioManager = ioManager;
    m_cancelManager = cancelManager;
    if (m_framework.CreateByID(kBundleIdentifier) != kDriverNoErr) {
        CCFString base;
        CPPDAttribute attribute;
        if (!dataManager->GetPPDFile().FindAttribute("NVIJDriverBasePath", nullptr, &attribute)
            || attribute.GetValue(&base) != kDriverNoErr)
            return kDriverParamErr;
        CCFString path;
        CCFURL url;
        DriverStatus status = path.Create((base.GetUTF8() + "/Libraries/ZIDIRuz.framework").c_str());
        if (status == kDriverNoErr)
            status = url.CreateFromFileSystem(path, nullptr, 1, kPathStylePOSIX);
        if (status == kDriverNoErr)
            status = m_framework.Create(url);
        if (status != kDriverNoErr)
            return status;
    }
    if (!m_framework.IsLoaded() && m_framework.Load() != kDriverNoErr)
        return kDriverParamErr;
    void* entry = nullptr;
    DriverStatus status = m_framework.GetFunction("SendMessageToZIDIRuz", &entry);
    if (status != kDriverNoErr)
        return status;
    m_entry = reinterpret_cast<SendMessageToZIDIRuzProc>(entry);
    SZIDIRuzInitialize block{HeaderOf(sizeof(SZIDIRuzInitialize), 0), ioManager, IOWrite};
    status = SendMessage(kZIDIRuzInitialize, &block);
    if (status == kDriverNoErr)
        m_handle = reinterpret_cast<std::uint64_t>(block.header.handle);
    return status;
}

DriverStatus CPTEZIDIRuz::InitializeJob()
{
    SZIDIRuzHeader block = HeaderOf(sizeof block, m_handle);
    return SendMessage(kZIDIRuzInitializeJob, &block);
}

DriverStatus CPTEZIDIRuz::StartPage()
{
    SZIDIRuzHeader block = HeaderOf(sizeof block, m_handle);
    return SendMessage(kZIDIRuzStartPage, &block);
}

DriverStatus CPTEZIDIRuz::WriteRasterData(CPTERasterManager* rasterManager)
{
    const std::uint32_t height = rasterManager->GetRasterHeight();
    DriverStatus status = kDriverNoErr;
    for (std::uint32_t row = 0; row < height && status == kDriverNoErr;) {
        if (m_cancelManager && m_cancelManager->IsAbort()->load())
            break;
        std::uint32_t rows = std::min(kChunkRows, height - row);
        CBuffer chunk;
        status = rasterManager->ReadRaster(rows, chunk);
        if (status != kDriverNoErr)
            break;
        SZIDIRuzRasterChunk block{HeaderOf(sizeof block, m_handle), chunk.GetBuffer(), chunk.GetSize(), rows,
            rasterManager->GetRasterWidth(), rasterManager->GetRasterRowBytes(), row, 0};
        status = SendMessage(kZIDIRuzWriteRasterData, &block);
        row += rows;
    }
    DriverStatus rest = rasterManager->SkipRestRaster();
    return status != kDriverNoErr ? status : rest;
}

DriverStatus CPTEZIDIRuz::EndPage()
{
    SZIDIRuzHeader block = HeaderOf(sizeof block, m_handle);
    return SendMessage(kZIDIRuzEndPage, &block);
}

DriverStatus CPTEZIDIRuz::TerminateJob()
{
    SZIDIRuzHeader block = HeaderOf(sizeof block, m_handle);
    return SendMessage(kZIDIRuzTerminateJob, &block);
}

DriverStatus CPTEZIDIRuz::CancelJob()
{
    SZIDIRuzHeader block = HeaderOf(sizeof block, m_handle);
    return SendMessage(kZIDIRuzCancelJob, &block);
}
