// The prefilter's binding of the convert manager: bound by identifier, else from the driver's libraries
// folder; its one entry point and the prefilter's message blocks (64-bit layout).
#pragma once

#include <driver/utility/CCFBundle.h>

#include <convert-manager/MorphaneMessages.h>

#include <cstdint>

class CCUPSFilterArgument;
class CCUPSFilterEnv;
class CCUPSPageHeader2;
class CCFDictionary;
class CDataManager;

class CConvertManagerFramework : public CCFBundle {
public:
    static constexpr const char* kBundleIdentifier = "com.norvo.print.framework.Morphane";
    static constexpr const char* kBundlePath = "/Library/Printers/NORVO/Dropline2/Libraries/Morphane.framework";

    DriverStatus OnInitialize(CDataManager* unused);
    DriverStatus SendMessageToConvertManager(std::uint32_t code, void* block, void* extra);
    DriverStatus SendOperateMessageToConvertManager(std::uint32_t code, void* block, void* extra);
    DriverStatus SendReleaseMessageToConvertManager(std::uint32_t code, void* block);
    DriverStatus SendInitializeMessage(std::uint32_t code, const CCUPSFilterArgument* arguments);
    // -108 without a handle (nothing is sent).
    DriverStatus SendConvertDataMessage(std::uint32_t code, const CCUPSFilterArgument* arguments,
        const CCUPSFilterEnv* environment, const CCUPSPageHeader2* header, std::uint8_t flag);
    DriverStatus SendGetFilterParameterMessage(std::uint32_t code, CCFDictionary* dictionary);
    // 0 and nothing sent without a handle.
    DriverStatus SendTerminateMessage(std::uint32_t code);

    void* GetHandle() const { return m_handle; }

private:
    SendMessageToConvertManagerProc m_entry = nullptr;
    void* m_handle = nullptr;
    std::uint32_t m_firstValue = 0;
    std::uint64_t m_secondValue = 0;
};
