// The prefilter's binding of the convert manager.
#include "interface/CConvertManagerFramework.h"

#include <driver/utility/CCFDictionary.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/CCUPSFilterArgument.h>
#include <driver/utility/CCUPSFilterEnv.h>
#include <driver/utility/CCUPSPageHeader2.h>

#include <cstring>

namespace {

// A zero-filled block that begins with its size, the version and the handle.
template <class Block>
Block blockFor(void* handle)
{
    // The memset also clears the padding and every field a sender does not fill in. size is that
    // of the concrete block type, so it differs from message to message.
    Block block;
    std::memset(static_cast<void*>(&block), 0, sizeof block);
    block.size = sizeof block;
    block.version = kMorphaneVersion;
    block.handle = handle;
    return block;
}

} // namespace

DriverStatus CConvertManagerFramework::OnInitialize(CDataManager*)
{
    // The path is tried only when the lookup by identifier fails.
    if (CreateByID(kBundleIdentifier) != kDriverNoErr) {
        CCFURL url;
        DriverStatus status = url.CreateFromFileSystem(kBundlePath, nullptr, 1, kPathStylePOSIX);
        if (status == kDriverNoErr)
            status = Create(url);
        if (status != kDriverNoErr)
            return status;
    }
    // A bundle that is already loaded is used as it is; a failed load is reported as
    // kDriverParamErr, not with its own status.
    if (!IsLoaded() && Load() != kDriverNoErr)
        return kDriverParamErr;
    void* entry = nullptr;
    DriverStatus status = GetFunction("SendMessageToConvertManager", &entry);
    if (status != kDriverNoErr)
        return status;
    // Stored only after the lookup succeeded. Until then m_entry stays null and each send returns
    // kDriverMemFullErr.
    m_entry = reinterpret_cast<SendMessageToConvertManagerProc>(entry);
    return kDriverNoErr;
}

DriverStatus CConvertManagerFramework::SendMessageToConvertManager(std::uint32_t code, void* block, void* extra)
{
    return m_entry ? m_entry(code, block, extra) : kDriverMemFullErr;
}

DriverStatus CConvertManagerFramework::SendOperateMessageToConvertManager(std::uint32_t code, void* block, void* extra)
{
    return SendMessageToConvertManager(code, block, extra);
}

DriverStatus CConvertManagerFramework::SendReleaseMessageToConvertManager(std::uint32_t code, void* block)
{
    // A release message is the operate code with the top bit set: 1001, or 0x3E9, becomes
    // 0x800003E9. It is sent with the same block as the operate message it follows.
    return SendMessageToConvertManager(code + 0x80000000u, block, nullptr);
}

DriverStatus CConvertManagerFramework::SendInitializeMessage(std::uint32_t code, const CCUPSFilterArgument* arguments)
{
    // Declared outside the block because the block only borrows its reference; it must live until
    // the last message is sent.
    CCFString printer;
    DriverStatus status = arguments ? arguments->GetPrinterID(&printer) : kDriverMemFullErr;
    if (status != kDriverNoErr)
        return status;
    auto block = blockFor<SMorphanePrefilterInitialize>(m_handle);
    block.interfaceVersion = kMorphaneVersion;
    block.printerID = printer.GetTypeRef();
    status = SendOperateMessageToConvertManager(code, &block, nullptr);
    if (status != kDriverNoErr)
        return status;
    // The manager answers in the block itself, so the handle and both values are taken out before
    // the release message. On failure the members keep their old values and no release is sent.
    m_handle = block.handle;
    m_firstValue = block.firstValue;
    m_secondValue = block.secondValue;
    SendReleaseMessageToConvertManager(code, &block);
    return kDriverNoErr;
}

DriverStatus CConvertManagerFramework::SendConvertDataMessage(std::uint32_t code, const CCUPSFilterArgument* arguments,
    const CCUPSFilterEnv* environment, const CCUPSPageHeader2* header, std::uint8_t flag)
{
    if (!m_handle)
        return kDriverMemFullErr;
    // The manager gets a copy of its own; what it writes there is not read back.
    platform::print::RasterPageHeader copy {};
    // Only the platform header part of the object is copied; a null header leaves the copy zeroed.
    if (header)
        std::memcpy(static_cast<void*>(&copy), static_cast<const platform::print::RasterPageHeader*>(header), sizeof copy);
    auto block = blockFor<SMorphanePrefilterConvertData>(m_handle);
    block.argumentVector = arguments ? arguments->GetFilterArgument() : nullptr;
    block.argumentCount = arguments ? arguments->GetCount() : 0;
    block.environmentVector = environment ? environment->GetFilterEnv() : nullptr;
    // Points at a local, which is valid because both messages are sent before this method returns.
    block.pageHeader = &copy;
    block.convertFlag = flag;
    DriverStatus status = SendOperateMessageToConvertManager(code, &block, nullptr);
    // Sent whatever the operate message returned, unlike in the initialise and terminate
    // exchanges.
    SendReleaseMessageToConvertManager(code, &block);
    return status;
}

DriverStatus CConvertManagerFramework::SendGetFilterParameterMessage(std::uint32_t code, CCFDictionary* dictionary)
{
    if (!m_handle)
        return kDriverMemFullErr;
    auto block = blockFor<SMorphanePrefilterRequest>(m_handle);
    DriverStatus status = SendOperateMessageToConvertManager(code, &block, nullptr);
    if (status == kDriverNoErr) {
        // Success without a value, or with no dictionary to put it in, counts as a failure. The
        // value is attached before the release message goes out.
        if (block.value && dictionary)
            dictionary->Attach(block.value, 1);
        else
            status = kDriverMemFullErr;
    }
    SendReleaseMessageToConvertManager(code, &block);
    return status;
}

DriverStatus CConvertManagerFramework::SendTerminateMessage(std::uint32_t code)
{
    if (!m_handle)
        return kDriverNoErr;
    auto block = blockFor<SMorphaneTerminate>(m_handle);
    DriverStatus status = SendOperateMessageToConvertManager(code, &block, nullptr);
    // A failed terminate keeps the handle, so a later call sends the message again.
    if (status != kDriverNoErr)
        return status;
    // With the handle cleared, a second terminate sends nothing. The release message below still
    // carries the handle, since the block has its own copy.
    m_handle = nullptr;
    m_firstValue = 0;
    m_secondValue = 0;
    SendReleaseMessageToConvertManager(code, &block);
    return kDriverNoErr;
}
