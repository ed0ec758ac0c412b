// Binding of the outside convert manager.
#include <driver/filter/pipeline/CTivraConvertManagerFramework.h>

#include <driver/filter/device/UBundleBinder.h>

#include <driver/utility/CCFData.h>
#include <driver/utility/CCFDictionary.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/CCGPDFDocument.h>
#include <driver/utility/CCUPSFilterArgument.h>
#include <driver/utility/CCUPSFilterEnv.h>
#include <driver/utility/CCUPSPageHeader2.h>
#include <driver/utility/UPlatformRef.h>

#include <platform/core/UserDefaults.h>
#include <platform/core/Value.h>

namespace {
// A zero-filled block of the message with its size, version and the handle filled in.
template <class Block>
Block BlockWith(void* handle)
{
    // The braces zero the members no caller sets, so a request whose value the manager leaves
    // alone reads back as null and is refused by SendDictionaryRequest.
    Block block{};
    block.size = sizeof block;
    block.version = kMorphaneVersion;
    block.handle = handle;
    return block;
}
} // namespace

// With a null m_handle no message is sent; the status is dropped because a destructor has nobody
// to report it to.
CTivraConvertManagerFramework::~CTivraConvertManagerFramework() { SendTerminateMessage(); }

// Binds the bundle first, then looks up its one entry point. m_entry is set only if the lookup
// succeeds, and the messages below go through it.
DriverStatus CTivraConvertManagerFramework::Bind()
{
    // The convert manager's identifier is a setting of the installation.
    const std::string identifier = platform::UserDefaults::standard().string("MorphaneIdentifier", kBundleIdentifier);
    DriverStatus status = UBundleBinder::Bind(this, identifier.c_str(), kBundlePath);
    if (status != kDriverNoErr)
        return status;
    void* entry = nullptr;
    status = GetFunction("SendMessageToConvertManager", &entry);
    if (status == kDriverNoErr)
        m_entry = reinterpret_cast<SendMessageToConvertManagerProc>(entry);
    return status;
}

// While m_entry is null, the answer is kDriverMemFullErr instead of a call through a null pointer.
DriverStatus CTivraConvertManagerFramework::SendMessageToConvertManager(std::uint32_t code, void* block, void* extra)
{
    return m_entry ? m_entry(code, block, extra) : kDriverMemFullErr;
}

// The release code is the request's own code with kMorphaneRelease or-ed in, sent with the same
// block. Its status is dropped, so callers return that of the request.
void CTivraConvertManagerFramework::SendReleaseMessageToConvertManager(std::uint32_t code, void* block)
{
    SendMessageToConvertManager(code | std::uint32_t(kMorphaneRelease), block, nullptr);
}

// Each step runs only if those before it succeeded: bind, create the settings dictionary, read
// argument 0 as the printer ID, then send the initialize message. Null arguments end in
// kDriverMemFullErr.
DriverStatus CTivraConvertManagerFramework::OnInitialize(const CCUPSFilterArgument* arguments)
{
    DriverStatus status = Bind();
    if (status == kDriverNoErr)
        status = m_additionalSettings.CreateMutableDictionary(0, nullptr, nullptr);
    CCFString printerID;
    if (status == kDriverNoErr)
        status = arguments ? arguments->GetAt(0, &printerID) : kDriverMemFullErr;
    if (status != kDriverNoErr)
        return status;
    auto block = BlockWith<SMorphaneInitialize>(m_handle);
    block.interfaceVersion = kMorphaneVersion;
    // printerID stays in scope past both messages, so the reference in the block holds for them.
    block.printerID = printerID.GetTypeRef();
    status = SendMessageToConvertManager(kMorphaneInitialize, &block, nullptr);
    if (status == kDriverNoErr) {
        // The answers are copied out before the release message hands the block back to the
        // manager.
        m_handle = block.handle;
        m_firstValue = block.firstValue;
        m_secondValue = block.secondValue;
        SendReleaseMessageToConvertManager(kMorphaneInitialize, &block);
    }
    return status;
}

// Needs the handle from OnInitialize. The arguments, environment and document must not be null,
// while printerStatus may be.
DriverStatus CTivraConvertManagerFramework::SendConvertDataMessage(const CCUPSFilterArgument* arguments,
    const CCUPSFilterEnv* environment, const CCGPDFDocument* document, std::uint8_t hasBRSData,
    const unsigned char* printerStatus)
{
    if (!m_handle)
        return kDriverMemFullErr;
    // Must precede the message, which carries this dictionary as its extra argument.
    DriverStatus stored = m_additionalSettings.SetPrinterStatus(printerStatus);
    if (stored != kDriverNoErr)
        return stored;
    auto block = BlockWith<SMorphaneConvertData>(m_handle);
    block.argumentVector = arguments->GetFilterArgument();
    block.argumentCount = arguments->GetCount();
    block.environmentVector = environment->GetFilterEnv();
    block.pdfDocument = document->GetTypeRef();
    block.hasBRSData = hasBRSData;
    DriverStatus status = SendMessageToConvertManager(kMorphaneConvertData, &block,
        const_cast<void*>(m_additionalSettings.GetTypeRef()));
    // Sent after a failed convert as well; the caller still gets the convert's own status.
    SendReleaseMessageToConvertManager(kMorphaneConvertData, &block);
    return status;
}

// Serves both dictionary getters, which differ only in the code. The caller's dictionary is
// touched only when the manager delivers a value of the right type.
DriverStatus CTivraConvertManagerFramework::SendDictionaryRequest(std::uint32_t code, CCFDictionary* dictionary)
{
    if (!m_handle)
        return kDriverMemFullErr;
    auto block = BlockWith<SMorphaneRequest>(m_handle);
    DriverStatus status = SendMessageToConvertManager(code, &block, nullptr);
    if (status == kDriverNoErr) {
        // Only a dictionary is taken: the reference comes from outside the filter.
        if (block.value && UPlatformRef::ValueOf(block.value).isDictionary())
            dictionary->Attach(block.value, 1);
        else
            status = kDriverParamErr;
    }
    // Comes last, once the value has been checked and attached, and goes out after a refused value
    // too.
    SendReleaseMessageToConvertManager(code, &block);
    return status;
}

DriverStatus CTivraConvertManagerFramework::SendGetFilterParameterMessage(CCFDictionary* dictionary)
{
    return SendDictionaryRequest(kMorphaneGetFilterParameter, dictionary);
}

DriverStatus CTivraConvertManagerFramework::SendGetCUPSOptionParameter(CCFDictionary* dictionary)
{
    return SendDictionaryRequest(kMorphaneGetCUPSOption, dictionary);
}

DriverStatus CTivraConvertManagerFramework::SendGetCUPSPageHeader2Message(CCUPSPageHeader2* header)
{
    if (!m_handle)
        return kDriverMemFullErr;
    auto block = BlockWith<SMorphaneRequest>(m_handle);
    // The cast to the base class comes before the change to void*, so the manager gets the address
    // of the raw header part and fills it in place.
    block.value = header ? static_cast<platform::print::RasterPageHeader*>(header) : nullptr;
    DriverStatus status = SendMessageToConvertManager(kMorphaneGetCUPSPageHeader, &block, nullptr);
    SendReleaseMessageToConvertManager(kMorphaneGetCUPSPageHeader, &block);
    return status;
}

// A repeated call after success finds no handle and returns kDriverNoErr. After a failure the
// handle is kept, so the destructor sends the message again.
DriverStatus CTivraConvertManagerFramework::SendTerminateMessage()
{
    if (!m_handle)
        return kDriverNoErr;
    auto block = BlockWith<SMorphaneTerminate>(m_handle);
    DriverStatus status = SendMessageToConvertManager(kMorphaneTerminate, &block, nullptr);
    if (status != kDriverNoErr)
        return status;
    m_handle = nullptr;
    m_firstValue = 0;
    m_secondValue = 0;
    // The block has its own copy of the handle, so clearing m_handle first does not take it from
    // this message.
    SendReleaseMessageToConvertManager(kMorphaneTerminate, &block);
    return kDriverNoErr;
}
